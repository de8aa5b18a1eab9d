// A table file's bytes as UTF-8 text: the encoding they are in, given or guessed.
#pragma once

#include <string>

#include "data/table_format.h"

// The text as UTF-8: *read points at raw itself when it is UTF-8 already (no copy of what may
// be a gigabyte), else at *text, the converted text. *encoding is the encoding given (GUESS
// to guess it) and becomes the one read; *note, when the bytes read as text in two
// encodings, says which was taken. False with why when they are not text in it.
bool Decode_Table(const std::string& raw, TableEncoding* encoding, std::string* text,
                  const std::string** read, std::string* note, std::string* why);
