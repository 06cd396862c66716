// Language texts and their English defaults.
#include "app/Translations.h"

#include "app/platform/IniFile.h"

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
  X(T_APP_DESCRIPTION, "Taper Lay")

// Each entry becomes a global QString named after its key and holding its English default.
#define TAPERLAY_DEFINE_TEXT(name, english) QString name = QStringLiteral(english);
TAPERLAY_LANGUAGE_TEXTS(TAPERLAY_DEFINE_TEXT)
#undef TAPERLAY_DEFINE_TEXT

// NOLINTNEXTLINE(bugprone-macro-parentheses): `name` is stringised and its address taken.
#define TAPERLAY_TABLE_ENTRY(name, english) {#name, english, &name},
const LanguageText kLanguageTexts[kLanguageTextCount] = {
    TAPERLAY_LANGUAGE_TEXTS(TAPERLAY_TABLE_ENTRY)};
#undef TAPERLAY_TABLE_ENTRY

// For each key in the language section, reads the text with the current one as the fallback, and
// cuts it to kMaxLanguageText characters. A key missing from the file keeps whatever text was
// there before, so reset_language_texts first when English is wanted for missing keys.
void read_language_texts(const IniFile& file) {
  const QString section = QString::fromLatin1(kLanguageSection);
  for (const LanguageText& t : kLanguageTexts)
    *t.text = file.ReadString(section, QString::fromLatin1(t.key), *t.text).left(kMaxLanguageText);
}

void reset_language_texts() {
  // Restores every text from the English default kept in its table entry.
  for (const LanguageText& t : kLanguageTexts) *t.text = QString::fromUtf8(t.english);
}
