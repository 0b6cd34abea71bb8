// The steps of a search of rows or of a picture as the console shows them,
// before its report or its message: the file read, the ROM's size and
// mapping, the search begun. Each step that the run reached, in order.
#pragma once

#include "findings.h"

#include <string>

// What was read of the file searched by: "cgram.bin: the colour memory of
// 16 rows\n"; of a picture also how its colours were read.
std::string readtext(const std::string& name, const ColoursRead& read);
std::string readtext(const std::string& name, const PictureRead& read);

// "ROM: 32768 bytes, LoROM", with the copier header where there is one.
std::string mappingtext(const std::string& name, const MappedRom& rom);

std::string steptext(const ColoursRun& run);
std::string steptext(const PictureRun& run);
