// A charset as the text of a recognizer data file.
#pragma once

#include "charset.h"
#include "text_stream.h"

namespace trov {

// Writes the header and every prototype in charset order.
void write_charset(Text_stream& stream, const Charset& charset);

// Reads a header and then prototypes up to the end of the input, adding them to charset (which
// is never cleared first: header texts are appended, prototypes added after the present ones).
void read_charset(Text_stream& stream, Charset& charset);

}  // namespace trov
