// The text of one recognizer data file: decimal numbers separated by white space, with "#"
// comment lines. Reads the whole input when made and writes the whole output when destroyed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "io_adapter.h"

namespace trov {

class Text_stream {
  public:
    static constexpr uint32_t line_width = 75;
    static constexpr uint32_t read_limit = 1048576;

    // Reads the adapter's whole input (at most read_limit bytes).
    explicit Text_stream(const Io_adapter& adapter);
    // Writes the whole output with one call, unless an exception is leaving the scope: a text
    // cut short by a failure is never handed to the caller.
    ~Text_stream();
    Text_stream(const Text_stream&) = delete;
    Text_stream& operator=(const Text_stream&) = delete;

    // A number and its separator: a space, or a line feed once the line has reached line_width
    // characters. The column counts everything written since the last line feed, the number
    // that ended a line included.
    void write_number(int32_t value);
    // The length in code units, then one number per code unit.
    void write_wstring(std::u16string_view text);
    // A "#" line. Line breaks in the text become "~"; the text is converted to the code page of
    // the handheld's system (Windows-1251), characters it lacks becoming "?".
    void write_comment(std::u16string_view text);

    // The next number: skips white space and at most one comment line, then converts a token
    // of at most 31 bytes. Missing or unparsable numbers read as 0.
    int32_t read_number();
    // A text written by write_wstring; a length of 0 or of 40000 and more reads as empty, and
    // the numbers after it are then the next fields.
    void read_wstring(std::u16string& text);
    bool at_end() const { return cursor_ == input_.size(); }
    // Bytes not yet read.
    std::size_t remaining() const { return input_.size() - cursor_; }

    // Everything written so far.
    const std::vector<uint8_t>& output() const { return output_; }

  private:
    int8_t next_char();
    void unget_char(int8_t c);
    void append(std::string_view text);

    std::vector<uint8_t> input_;
    std::vector<uint8_t> output_;
    std::size_t cursor_ = 0;
    uint32_t column_ = 0;
    Io_adapter adapter_;
    int uncaught_at_start_ = 0;
};

}  // namespace trov
