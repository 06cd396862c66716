// TMainForm: the main window, its controls, commands and calculation state.
#pragma once

#include <QMainWindow>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calc/CadCalc.h"
#include "common/ConeData.h"
#include "common/DrawingLook.h"
#include "common/Report.h"
#include "cone/CalculationState.h"
#include "cone/Drawings.h"
#include "cone/Marking.h"

class QAction;
class QCheckBox;
class QComboBox;
class QSpinBox;
class QDoubleSpinBox;
class QTableWidget;
class StepSpinBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QTimer;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QGroupBox;
class QTabWidget;
class QWidget;
class TCadDraw;
class NamedMutex;
class TAboutBox;
class TPictureBox;
struct NestingJob;

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  // Colours used for drawing and for the field texts.
  TAlphaColor pattern_color = 0, sheet_cone_color = 0, dimension_color = 0, angle_color = 0,
              overlap_color = 0, edit_color = 0;
  static constexpr TAlphaColor kCalculatedColor = 0xFF008000;
  static constexpr TAlphaColor kCanvasBackground = kDrawingBackground;

  QString app_data_path;  // user files folder, with a trailing separator
  // The unit of the drawings and of every file the program writes (`Units` in Taperlay.ini).
  bool metric_units = true;
  // The density of Taperlay.ini (steel's without it): a data file without Density opens with it.
  double ini_density = kSteelDensity;

  // Controls, by their names.
  QTabWidget* TabControl1 = nullptr;
  QWidget *TabItem1 = nullptr, *TabItem2 = nullptr, *TabItem3 = nullptr;
  QLabel* PartNumberLabel = nullptr;
  QLineEdit* PartNumber = nullptr;
  QGroupBox *HalfGroupBox = nullptr, *GroupBox1 = nullptr;
  QRadioButton *FullCone = nullptr, *HalfCone = nullptr;
  QLineEdit *DiameterA = nullptr, *DiameterB = nullptr, *HeightF = nullptr, *Angle = nullptr,
            *SideLength = nullptr, *Overlap = nullptr;
  QLabel *DiameterALabel = nullptr, *DiameterBLabel = nullptr, *HeightLabel = nullptr,
         *AngleLabel = nullptr, *LengthLabel = nullptr, *OverlapLabel = nullptr;
  QPushButton *CalcButton = nullptr, *ClearButton = nullptr;
  QLabel* Label17 = nullptr;
  QLabel* YieldLabel = nullptr;  // under the counts: the yield of each sheet
  // Plate and pieces.
  QSpinBox* Pieces = nullptr;
  QCheckBox* FitPieces = nullptr;
  QLabel *PiecesLabel = nullptr, *ThicknessLabel = nullptr, *MeasuredAtLabel = nullptr,
         *WeldGapLabel = nullptr;
  QGroupBox* PlateGroupBox = nullptr;
  QLineEdit *Thickness = nullptr, *WeldGap = nullptr;
  QComboBox* MeasuredAt = nullptr;
  QLabel *NeutralLabel = nullptr, *WeightLabel = nullptr;
  TPictureBox* Image1 = nullptr;
  QWidget* Rectangle1 = nullptr;
  QLabel *Label5 = nullptr, *Label6 = nullptr, *Label8 = nullptr, *Label9 = nullptr,
         *Label10 = nullptr, *Label13 = nullptr;
  QLabel *LargeRadius = nullptr, *SmallRadius = nullptr, *AngleA = nullptr, *WidthX = nullptr,
         *HeightY = nullptr, *Cord = nullptr;
  QPushButton *SaveCADResult = nullptr, *ZoomAllResult = nullptr;
  TCadDraw *CadDraw1 = nullptr, *CadDraw2 = nullptr;
  QLabel *Label15 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label16 = nullptr,
         *Label19 = nullptr, *Label20 = nullptr;
  QLineEdit *SheetWidth = nullptr, *SheetHeight = nullptr, *XClearenceEdit = nullptr,
            *YClearenceEdit = nullptr;
  QLabel* SheetUnits = nullptr;  // "mm" or "in" beside the sheet size
  QPushButton *SaveCADSheet = nullptr, *ZoomAllSheet = nullptr;
  QLabel* NestingLabel = nullptr;
  QComboBox* NestingMode = nullptr;         // "Rows" (today's grid) or "Best"
  QProgressBar* NestingProgress = nullptr;  // shown while the best layouts take long
  QMenu *MenuFile = nullptr, *MenuItem6 = nullptr;
  QAction *MenuOpen = nullptr, *MenuSave = nullptr, *MenuPrint = nullptr, *MenuExit = nullptr,
          *MenuCalculate = nullptr, *MenuItem2 = nullptr, *MenuHelp = nullptr, *MenuAbout = nullptr;
  // The Marking tab and its commands.
  QWidget* TabItem4 = nullptr;
  QLabel *MarkStepLabel = nullptr, *ChordStepLabel = nullptr, *MarkingOrigin = nullptr,
         *ChordTableLabel = nullptr, *ChordNote = nullptr;
  StepSpinBox* MarkStep = nullptr;
  QDoubleSpinBox* ChordStep = nullptr;
  QCheckBox* RollLines = nullptr;
  QTableWidget *MarkingTable = nullptr, *ChordTable = nullptr;
  QAction *MenuExportMarking = nullptr, *MenuPrintTemplate = nullptr;

  TCadCalc CadCalc1;
  // What the last Calculate read and worked out; the drawings, report and data file read it.
  CalculationState state;
  // Whether the result drawing holds the pattern of `state` (the marking commands need it),
  // and the marking table worked out from it.
  bool has_pattern = false;
  std::vector<MarkStation> station_rows;
  std::vector<ChordOffset> chord_rows;
  TAboutBox* AboutBox = nullptr;  // made once at start-up, after the window

  // Commands and handlers.
  void FormCreate();
  void FormResize();
  void DiameterAClick();
  void ClearButtonClick();
  void ZoomAllResultClick() { zoom_all(DrawingCanvas::Result); }
  void ZoomAllSheetClick() { zoom_all(DrawingCanvas::Sheet); }
  void MenuExitClick();
  void MenuCalculateClick();
  void SaveCADResultClick();
  void SaveCADSheetClick();
  // Takes the unit of Taperlay.ini (millimetres or inches): shown beside the sheet size and
  // given to the CAD files.
  void apply_units(bool metric);
  void MenuOpenClick();
  void MenuSaveClick();
  void MenuPrintClick();
  void MenuHelpClick();
  void MenuAboutClick();
  void MenuExportMarkingClick();
  void MenuPrintTemplateClick();

  void set_colors();
  void set_default_edit_colors();
  void set_calculated_edit_color(bool used, QLineEdit* t);
  void clear_everything();
  void zoom_all(DrawingCanvas which);
  void set_language(const QString& language);
  void load_language_file(const QString& name);

  // Cone data file.
  QString choose_save_file(const QString& name, const QString& ext);
  QString choose_open_file(const QString& name, const QString& ext);
  // Fills the fields from a data file; false, with a message and no field changed, when
  // the file cannot be read or holds no cone data.
  bool load_data(const QString& s);
  // `taperlay FILE.cone`: opens the file as Open does and calculates it; a file that cannot be
  // read gives Open's message and changes nothing.
  void open_data_file(const QString& file);
  // The data file among the program's arguments (those after its name that Qt left): the first
  // that is no option, or the first after "--"; a file:// URL is taken as its local file.
  static QString data_file_argument(const QStringList& arguments);
  // The texts of the fields that the data file holds, and filling the fields from them.
  ConeData cone_data() const;
  void set_cone_data(const ConeData& values);

  // Result drawing and sheet nesting.
  TCadDraw* canvas(DrawingCanvas which) const;
  DrawingColors drawing_colors() const;
  void do_result();
  QString sheet_count_text() const;
  // "Yield: 61.2 % / 58.7 %": the patterns' area over each sheet's; empty without a sheet.
  QString yield_text() const;
  // The sheet drawing, counts and yield of the last Calculate in the chosen nesting mode;
  // in "Best" mode the layouts are searched in a worker thread and drawn when it ends.
  void lay_out_sheets();
  bool best_nesting() const;
  // Waits for a running search of the best layouts and draws its result (the report, Save
  // Cad and the tests need the final drawing).
  void wait_for_nesting();
  // Stops a running search; its result is not drawn.
  void cancel_nesting();
  // Moves the result labels right where a long value would run into the next caption.
  void arrange_result_bar();

  // Marking tab: the tables and the roll lines follow the pattern and the tab's controls.
  void update_marking();
  void update_chord_table();
  void update_roll_lines();
  void clear_marking();
  void apply_marking_language();
  // The printed report's texts as the window shows them, and its pages after the first:
  // the marking table (none without a pattern).
  ReportContent report_content() const;
  std::optional<MarkingPages> report_marking_pages() const;

  double field_value(QLineEdit* t);
  // Reads the plate controls into state.plate; false after a refusal.
  bool read_plate();
  // The neutral diameters and the weight, shown with a thickness.
  void show_plate_results();
  double sheet_size(const QString& text) const;
  QLineEdit* field_of_refusal(const std::string& message) const;
  // A number as the labels, the sheet text and the report show it: the locale's separator.
  QString format_number(double x) const;
  // A number as the program writes it into a dimension field or the data file: the
  // evaluator's own language, a point as the separator whatever the locale.
  static QString field_number(double x);
  // A sheet count: exact up to 10^15, beyond that "more than 10^15".
  static QString count_text(int64_t count);
  bool calculate_items();

  // Text colour of an edit field as ARGB.
  static TAlphaColor edit_text_color(const QLineEdit* t);
  static void set_edit_text_color(QLineEdit* t, TAlphaColor c);

  // Shows a modal message; every user-facing refusal goes through here.
  void show_message(const QString& text);
  // Shows the refusal, then gives the keyboard focus to the field it is about.
  void refuse(const QString& text, QLineEdit* field);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build_menu();
  void build_pieces_row(QWidget* group, int y);
  void build_plate_group(QWidget* panel, int y);
  QWidget* build_input_panel();
  void build_data_tab();
  void build_result_tab();
  void build_sheet_tab();
  void build_marking_tab();
  void build_marking_menu();
  void apply_dark_style();

  void finish_nesting(uint64_t job_number);
  void show_nesting_progress();
  // Waits for the job's thread and ends it, with its progress bar.
  void end_nesting_job(NestingJob& job);
  // The sheet's messages, counts and yield, and the sheet zoomed to its drawing.
  void show_sheet_results(const std::vector<std::string>& messages);

  std::unique_ptr<NamedMutex> mutex_;
  std::unique_ptr<NestingJob> nesting_job_;
  QTimer* nesting_timer_ = nullptr;
  bool created_ = false;
  QLineEdit* first_bad_field_ = nullptr;  // of the Calculate under way
  int pieces_before_half_ = 1;
  bool in_resize_ = false;
};
