// The steps of a search of rows or of a picture as the console shows them,
// before its report or its message: the file read, the ROM's size and
// mapping, the search begun. Each step that the run reached, in order.
#pragma once

#include "findings.h"

#include <string>

// "ROM: 32768 bytes, LoROM", with the copier header where there is one.
std::string mappingtext(const std::string& name, const MappedRom& rom);

std::string steptext(const ColoursRun& run);
std::string steptext(const PictureRun& run);
