// Writing report files: Big5 lines with CR LF after each, replaced whole or not at all.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pitch {

// The one error a save raises: a file that cannot be created. Its text is "Cannot create file <path>".
class CannotCreateFile : public std::runtime_error {
  public:
    explicit CannotCreateFile(const std::string& path)
        : std::runtime_error("Cannot create file " + path), path_(path) {}
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// Each UTF-8 line converted to code page 950 and followed by CR LF, the last one too. No BOM.
std::string cp950_lines(const std::vector<std::string>& lines);

// cp950_lines written to `path`, replacing an existing file only once all of them are written (through
// a temporary file in the same folder, renamed into place). Throws CannotCreateFile on any failure; a
// file that stood there before is then left as it was.
void write_lines_file(const std::string& path, const std::vector<std::string>& lines);

// A report file name is the chosen base followed by fixed words and a pitcher's name. A name that
// could send the file into another folder ('/' in it, or "." or "..") makes that file uncreatable.
void check_name_piece(std::string_view name, const std::string& path);

} // namespace pitch
