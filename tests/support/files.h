// Test support: the files of the public test suites in tests/testdata, and
// the ways the decoder and loader tests break them.
#pragma once

#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

// A file of tests/testdata, by its path there ("png/basn6a08.png"); the test
// fails when it cannot be read.
Bytes TestFile(const std::string& name);
// Any file, whole; the test fails when it cannot be read.
Bytes ReadAll(const std::string& path);
void WriteBytes(const std::string& path, const Bytes& bytes);

// The first `fraction` of the bytes.
Bytes Cut(Bytes bytes, double fraction);
// A PNG whose header declares another size (with its checksum mended), so only
// the declared size is wrong.
Bytes WithDeclaredSize(Bytes png, unsigned width, unsigned height);
