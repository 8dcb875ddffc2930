#include "charset/command.h"

namespace charset_tool {

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"train", "train a strokes file from a glyphs file",
         "usage: velopis-charset train GLYPHS -o STROKES\n"
         "Reads the drawings of GLYPHS and writes STROKES with one character prototype per\n"
         "drawing, in file order, exactly as the symbol editor retrains a set.\n",
         RunTrain},
        {"recognize", "recognize every drawing of a glyphs file with a strokes file",
         "usage: velopis-charset recognize STROKES GLYPHS [--json]\n"
         "Loads a recognizer from STROKES and feeds it each drawing of GLYPHS as the panel feeds\n"
         "a written character. Prints per drawing its symbol, the best candidate with its score\n"
         "and the next four candidates, then the totals: drawings, correct first candidates,\n"
         "accuracy and drawings without any candidate. --json prints one JSON document.\n",
         RunRecognize},
        {"check", "say what a glyphs or strokes file holds and where it is damaged",
         "usage: velopis-charset check FILE\n"
         "Reads a glyphs file or a strokes file and reports its symbols, drawings or prototypes\n"
         "and points, and every damaged place with its record number. Exit status 1 when the\n"
         "file is damaged.\n",
         RunCheck},
        {"render", "draw a contact sheet of every drawing of a glyphs file",
         "usage: velopis-charset render GLYPHS -o SHEET.png [--columns N]\n"
         "One cell per drawing, in file order, labelled with its symbol and number; pen strokes\n"
         "are drawn as lines and the start of each drawing is marked with a red dot.\n",
         RunRender},
        {"convert", "convert between a glyphs file and W3C InkML",
         "usage: velopis-charset convert IN OUT [--fit] [--lowercase]\n"
         "A glyphs file becomes InkML (one trace per pen stroke, each drawing a traceGroup\n"
         "annotated with its symbol), and InkML becomes a glyphs file. The direction follows\n"
         "IN's content. --fit scales and moves each imported drawing into the 102 by 80 glyph\n"
         "frame, for ink collected at other sizes; --lowercase stores the imported symbols in\n"
         "lower case, as the character sets keep letters.\n",
         RunConvert},
        {"confusion", "show which symbols of a set are taken for which",
         "usage: velopis-charset confusion STROKES GLYPHS -o MATRIX.png\n"
         "Recognizes every drawing of GLYPHS with STROKES as the panel would and draws the\n"
         "confusion matrix (written symbols in rows, symbols read in columns) into MATRIX.png.\n"
         "Prints the same matrix, then every pair of symbols whose drawings score under 60000\n"
         "against each other: the pairs the symbol editor may refuse a new sample for.\n",
         RunConfusion},
    };
    return commands;
}

}  // namespace charset_tool
