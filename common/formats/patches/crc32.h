// The CRC32 of zlib and PNG (the reflected CRC, polynomial 0xEDB88320), which
// BPS patches carry of their source, target and themselves.
#pragma once

#include <cstdint>
#include <string>

std::uint32_t crc32of(const std::string& bytes);
