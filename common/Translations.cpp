// Language texts and their English defaults.
#include "common/Translations.h"

#include "common/IniFile.h"

// Each text with its key (the name itself) and its English default, in file order.
#define TAPERLAY_LANGUAGE_TEXTS(X) \
  X(T_PART_NUMBER, "Part Number") \
  X(T_FULL_CONE, "Full Cone") \
  X(T_HALF_CONE, "Half Cone") \
  X(T_ENTER_3_CONE_DIMENSIONS, "Enter 3 Cone Dimensions") \
  X(T_DIAMETER_A, "Diameter A") \
  X(T_DIAMETER_B, "Diameter B") \
  X(T_HEIGHT, "Height") \
  X(T_ANGLE, "Angle") \
  X(T_LENGTH, "Length") \
  X(T_OVERLAP, "Overlap") \
  X(T_CALCULATE, "Calculate") \
  X(T_CLEAR, "Clear") \
  X(T_ENTER_DATA, "Enter Data") \
  X(T_RESULT, "Result") \
  X(T_SHEET, "Sheet") \
  X(T_LARGE_RADIUS, "Large Radius") \
  X(T_SMALL_RADIUS, "Small Radius") \
  X(T_WIDTH, "Width") \
  X(T_INNER_CORD, "Inner Cord") \
  X(T_SAVE_CAD, "Save Cad") \
  X(T_ZOOM_ALL, "Zoom All") \
  X(T_SHEET_SIZE, "Sheet Size") \
  X(T_CLEARANCE_BETWEEN, "Clearance Between") \
  X(T_CONE, "Cone") \
  X(T_CROSS_SECTION_OF_CONE, "Cross Section of Cone") \
  X(T_FILE, "File") \
  X(T_OPEN, "Open") \
  X(T_SAVE_DATA, "Save Data") \
  X(T_PRINT, "Print") \
  X(T_EXIT, "Exit") \
  X(T_HELP, "Help") \
  X(T_SHOW_HELP, "Show Help") \
  X(T_ABOUT, "About") \
  X(T_APP_DESCRIPTION, "Taper Lay") \
  X(T_MARKING, "Marking") \
  X(T_MARK_STEP, "Station every") \
  X(T_CHORD_STEP, "Chord offsets every") \
  X(T_ROLL_LINES, "Roll lines") \
  X(T_STATION, "Station") \
  X(T_AROUND_CONE, "Around cone (°)") \
  X(T_IN_PATTERN, "In pattern (°)") \
  X(T_ARC_LENGTH, "Arc length") \
  X(T_OUTER_X, "Outer X") \
  X(T_OUTER_Y, "Outer Y") \
  X(T_INNER_X, "Inner X") \
  X(T_INNER_Y, "Inner Y") \
  X(T_TAPE, "Tape from seam") \
  X(T_ALONG_CHORD, "Along chord") \
  X(T_TO_OUTER_ARC, "To outer arc") \
  X(T_TO_INNER_SIDE, "To inner side") \
  X(T_INNER_SIDE, "Inner side") \
  X(T_INNER_ARC, "inner arc") \
  X(T_STRAIGHT_EDGE, "straight edge") \
  X(T_MARKING_ORIGIN, \
    "From the middle of the outer chord: X along the chord (negative toward the seam), " \
    "Y square to it (positive toward the outer arc).") \
  X(T_CHORD_OFFSETS, "Offsets square to the outer chord") \
  X(T_EXPORT_MARKING, "Export Marking Table...") \
  X(T_PRINT_TEMPLATE, "Print Template...") \
  X(T_TEMPLATE, "Full-size template") \
  X(T_TEMPLATE_HOW, \
    "Print at 100 % and check the 100 mm bar. Trim each page at its cut marks where it " \
    "lies over the page to its left or above, lay the crosses on each other and tape.") \
  X(T_PAGES, "Pages") \
  X(T_PLATE, "Plate") \
  X(T_THICKNESS, "Thickness") \
  X(T_MEASURED, "Measured") \
  X(T_OUTSIDE, "Outside") \
  X(T_MEAN, "Mean") \
  X(T_INSIDE, "Inside") \
  X(T_WELD_GAP, "Weld gap") \
  X(T_PIECES, "Pieces") \
  X(T_FIT_TO_SHEET, "Fit to sheet")

// Each text becomes a global QString that starts out as its English default, before any language
// file is read.
#define TAPERLAY_DEFINE_TEXT(name, english) QString name = QStringLiteral(english);
// Expands to one definition per entry in list order. The table below expands the same list, so
// both always agree on names and order. The table is sized by kLanguageTextCount, so a new text
// also needs that count raised, or the table no longer compiles.
TAPERLAY_LANGUAGE_TEXTS(TAPERLAY_DEFINE_TEXT)
#undef TAPERLAY_DEFINE_TEXT

// NOLINTNEXTLINE(bugprone-macro-parentheses): `name` is stringised and its address taken.
#define TAPERLAY_TABLE_ENTRY(name, english) {#name, english, &name},
const LanguageText kLanguageTexts[kLanguageTextCount] = {
    TAPERLAY_LANGUAGE_TEXTS(TAPERLAY_TABLE_ENTRY)};
#undef TAPERLAY_TABLE_ENTRY

// Looks up each text under the "Language" section by its own name as the key, for example
// "T_HEIGHT", with the current text as the fallback. After reading a second file, a text it lacks
// still shows the first file's value unless reset_language_texts ran in between. Each result is
// cut to kMaxLanguageText (1000) UTF-16 units.
void read_language_texts(const IniFile& file) {
  // Converted once, not on every pass of the loop.
  const QString section = QString::fromLatin1(kLanguageSection);
  for (const LanguageText& t : kLanguageTexts)
    *t.text = file.ReadString(section, QString::fromLatin1(t.key), *t.text).left(kMaxLanguageText);
}

// Used before loading another language, since read_language_texts keeps a text wherever a key is
// missing.
void reset_language_texts() {
  // fromUtf8 decodes non-ASCII defaults such as "Around cone (°)" the same way QStringLiteral did
  // at start-up.
  for (const LanguageText& t : kLanguageTexts) *t.text = QString::fromUtf8(t.english);
}
