// The texts of the main window that a language file may replace, with their English defaults.
#pragma once

#include <QString>

class IniFile;

extern QString T_PART_NUMBER, T_FULL_CONE, T_HALF_CONE, T_ENTER_3_CONE_DIMENSIONS, T_DIAMETER_A,
    T_DIAMETER_B, T_HEIGHT, T_ANGLE, T_LENGTH, T_OVERLAP, T_CALCULATE, T_CLEAR, T_ENTER_DATA,
    T_RESULT, T_SHEET, T_LARGE_RADIUS, T_SMALL_RADIUS, T_WIDTH, T_INNER_CORD, T_SAVE_CAD,
    T_ZOOM_ALL, T_SHEET_SIZE, T_CLEARANCE_BETWEEN, T_CONE, T_CROSS_SECTION_OF_CONE, T_FILE, T_OPEN,
    T_SAVE_DATA, T_PRINT, T_EXIT, T_HELP, T_SHOW_HELP, T_ABOUT, T_APP_DESCRIPTION;
// The Marking tab, the marking table and the full-size template.
extern QString T_MARKING, T_MARK_STEP, T_CHORD_STEP, T_ROLL_LINES, T_STATION, T_AROUND_CONE,
    T_IN_PATTERN, T_ARC_LENGTH, T_OUTER_X, T_OUTER_Y, T_INNER_X, T_INNER_Y, T_TAPE, T_ALONG_CHORD,
    T_TO_OUTER_ARC, T_TO_INNER_SIDE, T_INNER_SIDE, T_INNER_ARC, T_STRAIGHT_EDGE, T_MARKING_ORIGIN,
    T_CHORD_OFFSETS, T_EXPORT_MARKING, T_PRINT_TEMPLATE, T_TEMPLATE, T_TEMPLATE_HOW, T_PAGES;
// The plate group and the pieces.
extern QString T_PLATE, T_THICKNESS, T_MEASURED, T_OUTSIDE, T_MEAN, T_INSIDE, T_WELD_GAP, T_PIECES,
    T_FIT_TO_SHEET;

struct LanguageText {
  const char* key;
  const char* english;
  QString* text;
};
// The texts in the order a language file is read.
inline constexpr int kLanguageTextCount = 69;
extern const LanguageText kLanguageTexts[kLanguageTextCount];

inline constexpr char kLanguageSection[] = "Language";
inline constexpr char kPictureFileKey[] = "PictureFile";
// A language text is read this far: a label or menu has no use for more, and a huge text
// would stall every layout of the window.
inline constexpr qsizetype kMaxLanguageText = 1000;

// Overwrites each text with the file's value; a missing key keeps the current text.
void read_language_texts(const IniFile& file);
// Puts the English defaults back.
void reset_language_texts();
