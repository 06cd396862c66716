// TMainForm: the Marking tab (stations around the cone, offsets from the outer chord, roll
// lines) and the export of its table.
#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/MainForm.h"
#include "app/StepSpinBox.h"
#include "app/platform/FileDialogs.h"
#include "cad/widget/TCadDraw.h"
#include "common/MarkingText.h"
#include "common/Translations.h"

namespace {

// Replaces the marks colour when roll lines are drawn.
constexpr TAlphaColor kRollLineColor = 0xFFFFFF00;
const char kCsvFilter[] = "CSV Files (*.csv)|*.csv|All Files (*.*)|*.*";

// Builds a read-only table that selects whole rows, has no row numbers, and fixes each row at the
// font height plus 6.
QTableWidget* make_table(QWidget* parent, const char* name) {
  auto* t = new QTableWidget(parent);
  t->setObjectName(QString::fromLatin1(name));
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->setAlternatingRowColors(true);
  t->verticalHeader()->setVisible(false);
  t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
  t->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  return t;
}

// Replaces a table's contents; numbers stand right-aligned.
void fill_table(QTableWidget* t, const QStringList& header, const QList<QStringList>& rows) {
  t->clearContents();
  t->setColumnCount(static_cast<int>(header.size()));
  t->setHorizontalHeaderLabels(header);
  t->setRowCount(static_cast<int>(rows.size()));
  // Cells past the header's column count are dropped; a short row leaves its last cells empty.
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < rows[r].size() && c < header.size(); ++c) {
      auto* item = new QTableWidgetItem(rows[r][c]);
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      t->setItem(r, c, item);
    }
  t->resizeColumnsToContents();
}

}  // namespace

// Builds the tab at run time with parented widgets, so Qt deletes them with the tab. It must run
// before apply_marking_language or update_marking, which use these widgets.
void TMainForm::build_marking_tab() {
  TabItem4 = new QWidget;
  TabItem4->setObjectName(QStringLiteral("TabItem4"));
  auto* lay = new QVBoxLayout(TabItem4);
  lay->setContentsMargins(4, 4, 4, 4);
  auto* bar = new QWidget(TabItem4);
  bar->setObjectName(QStringLiteral("ToolBar4"));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);

  MarkStepLabel = new QLabel(T_MARK_STEP, bar);
  MarkStepLabel->setObjectName(QStringLiteral("MarkStepLabel"));
  MarkStep = new StepSpinBox(bar);
  MarkStep->setObjectName(QStringLiteral("MarkStep"));
  MarkStep->setDecimals(1);
  MarkStep->setSuffix(QStringLiteral(" °"));
  // The spin box steps only through the kMarkSteps values.
  MarkStep->set_values(std::vector<double>(std::begin(kMarkSteps), std::end(kMarkSteps)));
  MarkStep->setValue(kDefaultMarkStep);
  MarkStepLabel->setBuddy(MarkStep);

  ChordStepLabel = new QLabel(T_CHORD_STEP, bar);
  ChordStepLabel->setObjectName(QStringLiteral("ChordStepLabel"));
  ChordStep = new QDoubleSpinBox(bar);
  ChordStep->setObjectName(QStringLiteral("ChordStep"));
  ChordStep->setDecimals(2);
  // The lower bound keeps the chord step above zero.
  ChordStep->setRange(0.01, 1e6);
  ChordStep->setSingleStep(10);
  ChordStep->setValue(kDefaultChordStep);
  // valueChanged fires only when editing ends, so the chord table is not rebuilt on every
  // keystroke.
  ChordStep->setKeyboardTracking(false);
  ChordStepLabel->setBuddy(ChordStep);

  RollLines = new QCheckBox(T_ROLL_LINES, bar);
  RollLines->setObjectName(QStringLiteral("RollLines"));

  row->addWidget(MarkStepLabel);
  row->addWidget(MarkStep);
  row->addSpacing(12);
  row->addWidget(ChordStepLabel);
  row->addWidget(ChordStep);
  row->addSpacing(12);
  row->addWidget(RollLines);
  row->addStretch(1);
  lay->addWidget(bar);

  MarkingOrigin = new QLabel(T_MARKING_ORIGIN, TabItem4);
  MarkingOrigin->setObjectName(QStringLiteral("MarkingOrigin"));
  MarkingOrigin->setWordWrap(true);
  lay->addWidget(MarkingOrigin);
  MarkingTable = make_table(TabItem4, "MarkingTable");
  lay->addWidget(MarkingTable, 3);

  auto* chord_bar = new QWidget(TabItem4);
  auto* chord_row = new QHBoxLayout(chord_bar);
  chord_row->setContentsMargins(0, 0, 0, 0);
  ChordTableLabel = new QLabel(T_CHORD_OFFSETS, chord_bar);
  ChordTableLabel->setObjectName(QStringLiteral("ChordTableLabel"));
  ChordNote = new QLabel(chord_bar);
  ChordNote->setObjectName(QStringLiteral("ChordNote"));
  ChordNote->setWordWrap(true);
  ChordNote->setStyleSheet(QStringLiteral("color: #ff8080;"));
  chord_row->addWidget(ChordTableLabel);
  chord_row->addWidget(ChordNote, 1);
  lay->addWidget(chord_bar);
  ChordTable = make_table(TabItem4, "ChordTable");
  lay->addWidget(ChordTable, 2);

  // The mark step drives the stations, the chord table and the roll lines, so it updates all
  // three. The chord step updates only its table, and the check box updates only the drawing.
  connect(MarkStep, &QDoubleSpinBox::valueChanged, this, [this] { update_marking(); });
  connect(ChordStep, &QDoubleSpinBox::valueChanged, this, [this] { update_chord_table(); });
  connect(RollLines, &QCheckBox::toggled, this, [this] { update_roll_lines(); });
  // The placeholder title is replaced by T_MARKING in apply_marking_language.
  TabControl1->addTab(TabItem4, QStringLiteral("   Marking"));
  // Shows empty tables with their headers until a pattern exists.
  clear_marking();
}

// Both actions are inserted into the File menu just before Exit.
void TMainForm::build_marking_menu() {
  MenuExportMarking = new QAction(T_EXPORT_MARKING, this);
  MenuExportMarking->setObjectName(QStringLiteral("MenuExportMarking"));
  connect(MenuExportMarking, &QAction::triggered, this, &TMainForm::MenuExportMarkingClick);
  MenuPrintTemplate = new QAction(T_PRINT_TEMPLATE, this);
  MenuPrintTemplate->setObjectName(QStringLiteral("MenuPrintTemplate"));
  connect(MenuPrintTemplate, &QAction::triggered, this, &TMainForm::MenuPrintTemplateClick);
  MenuFile->insertActions(MenuExit, {MenuExportMarking, MenuPrintTemplate});
}

void TMainForm::apply_marking_language() {
  TabControl1->setTabText(TabControl1->indexOf(TabItem4), T_MARKING);
  MarkStepLabel->setText(T_MARK_STEP);
  ChordStepLabel->setText(T_CHORD_STEP);
  RollLines->setText(T_ROLL_LINES);
  MarkingOrigin->setText(T_MARKING_ORIGIN);
  ChordTableLabel->setText(T_CHORD_OFFSETS);
  MenuExportMarking->setText(T_EXPORT_MARKING);
  MenuPrintTemplate->setText(T_PRINT_TEMPLATE);
  update_marking();
}

void TMainForm::clear_marking() {
  // The kept rows are cleared together with the tables, so the rows always match what is shown.
  station_rows.clear();
  chord_rows.clear();
  fill_table(MarkingTable, station_header(), {});
  fill_table(ChordTable, chord_header(), {});
  ChordNote->clear();
}

// Stations are taken along the piece outline every MarkStep degrees. They are kept in station_rows
// for the CSV export, and the chord table and roll lines are then refreshed.
void TMainForm::update_marking() {
  if (!has_pattern) {
    clear_marking();
    return;
  }
  station_rows = marking_stations(piece_outline(state), MarkStep->value());
  QList<QStringList> rows;
  const NumberText number = [this](double x) { return format_number(x); };
  for (const MarkStation& s : station_rows) rows.append(station_cells(s, number));
  fill_table(MarkingTable, station_header(), rows);
  update_chord_table();
  update_roll_lines();
}

void TMainForm::update_chord_table() {
  chord_rows.clear();
  ChordNote->clear();
  QList<QStringList> rows;
  if (has_pattern) {
    std::string message;
    // On failure the message goes to ChordNote, but any rows that chord_offsets produced are still
    // listed.
    if (!chord_offsets(piece_outline(state), ChordStep->value(), chord_rows, message))
      ChordNote->setText(QString::fromStdString(message));
    const NumberText number = [this](double x) { return format_number(x); };
    for (const ChordOffset& o : chord_rows) rows.append(chord_cells(o, number));
  }
  fill_table(ChordTable, chord_header(), rows);
}

void TMainForm::update_roll_lines() {
  if (!has_pattern) return;
  DrawingColors colors = drawing_colors();
  colors.marks = kRollLineColor;
  // A step of 0 is passed when the box is off. Redraw then shows the change on the result canvas.
  draw_roll_lines(*CadDraw1, state, RollLines->isChecked() ? MarkStep->value() : 0, colors);
  CadDraw1->Redraw();
}

// Exports the rows kept from the last update instead of computing them again.
void TMainForm::MenuExportMarkingClick() {
  if (!has_pattern) {
    show_message(QStringLiteral("There is no marking table yet: calculate a cone first."));
    return;
  }
  const QString file =
      choose_file_to_save(this, QStringLiteral("ExportMarkingDialog"),
                          QString::fromLatin1(kCsvFilter), QStringLiteral("csv"), app_data_path);
  if (file.isEmpty()) return;
  const NumberText number = [this](double x) { return format_number(x); };
  const QString csv =
      marking_csv(station_rows, chord_rows, number, csv_separator(locale().decimalPoint()));
  QString error;
  if (!save_marking_csv(file, csv, error))
    show_message(QStringLiteral("Can't save the marking table\n") + file + QLatin1Char('\n') +
                 error);
}
