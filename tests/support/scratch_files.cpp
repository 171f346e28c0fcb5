/*
 * Gives tests a private temporary folder and whole-file reading, writing and listing. The
 * ScopedFolder methods turn a relative name into a path below the folder and hand it to the free
 * functions or to std::filesystem. Both writers end in WriteData, which throws on failure, while
 * the readers return an empty result instead.
 */
#include "support/scratch_files.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace sonalto::test {

namespace fs = std::filesystem;

ScopedFolder::ScopedFolder() {
    std::string pattern = fs::temp_directory_path() / "sonalto-test-XXXXXX";
    // mkdtemp replaces the six X's in place, so the pattern has to be a writable string. path_ is
    // set only once the folder exists.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

ScopedFolder::~ScopedFolder() {
    // The error_code overload reports a failed removal here instead of throwing, and an exception
    // leaving a destructor would end the test program.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string ScopedFolder::Write(const std::string& relative, const std::string& bytes) const {
    WriteFile(*this / relative, bytes);
    return *this / relative;
}

std::string ScopedFolder::WriteBytes(const std::string& relative,
                                     const std::vector<uint8_t>& bytes) const {
    // Without test:: the name would find this member, which hides the free function.
    test::WriteBytes(*this / relative, bytes);
    return *this / relative;
}

std::string ScopedFolder::MakeFolder(const std::string& relative) const {
    fs::create_directories(*this / relative);
    return *this / relative;
}

namespace {

void WriteData(const std::string& path, const char* data, std::size_t size) {
    const fs::path parent = fs::path(path).parent_path();
    // A bare file name such as "a.bin" has no parent, so there is no folder to create.
    if (!parent.empty()) fs::create_directories(parent);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    // A failed open leaves the stream in a failed state that write does not clear, so this check
    // covers the open too.
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

void WriteFile(const std::string& path, const std::string& bytes) {
    WriteData(path, bytes.data(), bytes.size());
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    WriteData(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // These iterators skip no white space and keep zero bytes. A stream that did not open is at
    // its end at once, which gives the empty result.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> ListFiles(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        if (!item.is_directory()) names.push_back(fs::relative(item.path(), folder).string());
    }
    // Directory iteration has no defined order, so sorting makes the list comparable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace sonalto::test
