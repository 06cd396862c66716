// TMainForm: construction of the window and its small commands.
#include "app/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStyleFactory>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/AboutBox.h"
#include "app/NestingJob.h"
#include "app/PictureBox.h"
#include "app/UserFiles.h"
#include "app/platform/NamedMutex.h"
#include "cad/widget/TCadDraw.h"
#include "common/DrawingLook.h"
#include "common/IniFile.h"
#include "common/Report.h"
#include "cone/NumberFormat.h"

namespace {

// The input panel's fixed width; the panel inside it is 4 pixels narrower.
constexpr int kPanelWidth = 210;
// The pieces row in the cone group and the plate group below the dimensions.
constexpr int kPiecesRow = 26;
// Height taken by the plate group; like kPiecesRow, it is added to the position of everything
// placed below it.
constexpr int kPlateGroup = 108;
// Enforced twice: by setMinimumSize and again in FormResize.
constexpr int kMinWidth = 600;
constexpr int kMinHeight = 400;
// The dimension fields stand 29-31 apart: a little less height keeps their frames apart,
// and a small drop keeps them centred on their labels.
constexpr int kDimEditHeight = 27;
constexpr int kDimEditDrop = 2;
// A Qt resource path, loaded into the Enter Data picture.
constexpr char kBuiltInPicture[] = ":/taperlay/cone-dimensions.svg";

// Creates a named child of parent at fixed pixel coordinates; the input panel and tool bars have
// no layouts, so these geometries are final.
template <class W>
W* make(QWidget* parent, const char* name, int x, int y, int w, int h) {
  auto* widget = new W(parent);
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(x, y, w, h);
  return widget;
}

QLabel* label(QWidget* parent, const char* name, const char* text, int x, int y, int w, int h,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* l = make<QLabel>(parent, name, x, y, w, h);
  l->setText(QString::fromLatin1(text));
  l->setAlignment(align);
  return l;
}

// A font_px of zero or less keeps the inherited font.
QLineEdit* edit(QWidget* parent, const char* name, int x, int y, int w, int h, int font_px = 0) {
  auto* e = make<QLineEdit>(parent, name, x, y, w, h);
  if (font_px > 0) {
    QFont f = e->font();
    f.setPixelSize(font_px);
    e->setFont(f);
  }
  return e;
}

// With tab_stop false the button takes focus only by click, so Tab skips it.
QPushButton* button(QWidget* parent, const char* name, const char* text, int x, int y, int w, int h,
                    bool tab_stop = true) {
  auto* b = make<QPushButton>(parent, name, x, y, w, h);
  b->setText(QString::fromLatin1(text));
  b->setAutoDefault(false);
  if (!tab_stop) b->setFocusPolicy(Qt::ClickFocus);
  return b;
}

}  // namespace

// The tabs take all spare width and the input panel sits at the right at its fixed width. The tab
// order chain needs the fields made by build_input_panel, and FormCreate needs the tabs and menus,
// so it runs after them; the about box is made last.
TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QStringLiteral("Taper Lay by Kestra Software"));

  auto* central = new QWidget(this);
  auto* row = new QHBoxLayout(central);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  TabControl1 = new QTabWidget(central);
  TabControl1->setObjectName(QStringLiteral("TabControl1"));
  TabControl1->setTabPosition(QTabWidget::North);
  row->addWidget(TabControl1, 1);
  row->addWidget(build_input_panel());
  setCentralWidget(central);

  build_data_tab();
  build_result_tab();
  build_sheet_tab();
  build_marking_tab();
  build_menu();
  build_marking_menu();

  // Tab runs through the dimension fields from top to bottom, then Overlap and Calculate;
  // PartNumber and ClearButton are left out because they take focus only by click.
  QWidget::setTabOrder(DiameterA, DiameterB);
  QWidget::setTabOrder(DiameterB, HeightF);
  QWidget::setTabOrder(HeightF, Angle);
  QWidget::setTabOrder(Angle, SideLength);
  QWidget::setTabOrder(SideLength, Overlap);
  QWidget::setTabOrder(Overlap, CalcButton);

  setMinimumSize(kMinWidth, kMinHeight);
  // The height adds the menu bar's, so the area below it is 640 x 480.
  resize(640, 480 + menuBar()->sizeHint().height());

  FormCreate();
  AboutBox = new TAboutBox(this);
}

// Stops a running layout search before the window and its widgets are destroyed.
TMainForm::~TMainForm() { cancel_nesting(); }

QWidget* TMainForm::build_input_panel() {
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("VertScrollBox1"));
  scroll->setFixedWidth(kPanelWidth);
  scroll->setFrameShape(QFrame::StyledPanel);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  auto* panel = new QWidget;
  panel->setObjectName(QStringLiteral("Panel1"));
  // 206 wide and 472 + 26 + 108 = 606 tall; the scroll area shows a vertical scroll bar when the
  // window is shorter than that.
  panel->setFixedSize(kPanelWidth - 4, 472 + kPiecesRow + kPlateGroup);

  PartNumberLabel = label(panel, "PartNumberLabel", "Part Number:", -1, 1, 60, 32,
                          Qt::AlignRight | Qt::AlignVCenter);
  PartNumberLabel->setWordWrap(true);
  PartNumber = edit(panel, "PartNumber", 64, 4, 132, 32, 16);
  // Click focus only, so Tab skips the part number.
  PartNumber->setFocusPolicy(Qt::ClickFocus);

  // 51 pixels plus the pieces row, which build_pieces_row places at y = 44 inside the group.
  HalfGroupBox = make<QGroupBox>(panel, "HalfGroupBox", 5, 38, 192, 51 + kPiecesRow);
  HalfGroupBox->setTitle(QStringLiteral("Cone"));
  FullCone = make<QRadioButton>(HalfGroupBox, "FullCone", 18, 20, 83, 19);
  FullCone->setText(QStringLiteral("Full Cone"));
  FullCone->setChecked(true);
  HalfCone = make<QRadioButton>(HalfGroupBox, "HalfCone", 100, 20, 89, 19);
  HalfCone->setText(QStringLiteral("Half Cone"));

  build_pieces_row(HalfGroupBox, 44);
  GroupBox1 = make<QGroupBox>(panel, "GroupBox1", 4, 90 + kPiecesRow, 193, 235);
  GroupBox1->setTitle(QStringLiteral("Enter 3 Cone Dimensions"));
  const auto right = Qt::AlignRight | Qt::AlignVCenter;
  DiameterA = edit(GroupBox1, "DiameterA", 81, 29 + kDimEditDrop, 100, kDimEditHeight, 16);
  DiameterALabel = label(GroupBox1, "DiameterALabel", "Diameter A:", 2, 38, 75, 17, right);
  DiameterB = edit(GroupBox1, "DiameterB", 81, 58 + kDimEditDrop, 100, kDimEditHeight, 16);
  DiameterBLabel = label(GroupBox1, "DiameterBLabel", "Diameter B:", 2, 67, 75, 17, right);
  HeightF = edit(GroupBox1, "HeightF", 81, 88 + kDimEditDrop, 100, kDimEditHeight, 16);
  HeightLabel = label(GroupBox1, "HeightLabel", "Height:", 2, 97, 75, 17, right);
  Angle = edit(GroupBox1, "Angle", 81, 118 + kDimEditDrop, 100, kDimEditHeight, 16);
  AngleLabel = label(GroupBox1, "AngleLabel", "Angle:", 2, 127, 75, 17, right);
  SideLength = edit(GroupBox1, "SideLength", 81, 149 + kDimEditDrop, 100, kDimEditHeight, 16);
  LengthLabel = label(GroupBox1, "LengthLabel", "Length:", 2, 158, 75, 17, right);
  Overlap = edit(GroupBox1, "Overlap", 81, 192, 100, 32, 16);
  OverlapLabel = label(GroupBox1, "OverlapLabel", "Overlap:", 1, 200, 75, 17, right);
  // Mouse presses on DiameterA reach eventFilter, which recolours the field.
  DiameterA->installEventFilter(this);

  build_plate_group(panel, 328 + kPiecesRow);
  // Everything below the plate group moves down by both rows: Calculate lands at 336 + 134 = 470,
  // and YieldLabel ends at 447 + 134 + 20 = 601, inside the 606-pixel panel.
  const int below = kPiecesRow + kPlateGroup;
  CalcButton = button(panel, "CalcButton", "Calculate", 16, 336 + below, 80, 22);
  ClearButton = button(panel, "ClearButton", "Clear", 128, 336 + below, 63, 22, false);
  Label17 = label(panel, "Label17", "---", 8, 367 + below, 183, 80, Qt::AlignLeft | Qt::AlignTop);
  Label17->setWordWrap(false);
  YieldLabel = label(panel, "YieldLabel", "", 8, 447 + below, 183, 20);

  connect(CalcButton, &QPushButton::clicked, this, &TMainForm::MenuCalculateClick);
  connect(ClearButton, &QPushButton::clicked, this, &TMainForm::ClearButtonClick);

  // The panel goes into the scroll area only after all its children exist; from then on the scroll
  // area owns it.
  scroll->setWidget(panel);
  return scroll;
}

void TMainForm::build_data_tab() {
  TabItem1 = new QWidget;
  TabItem1->setObjectName(QStringLiteral("TabItem1"));
  auto* lay = new QVBoxLayout(TabItem1);
  lay->setContentsMargins(0, 0, 0, 0);
  // Rectangle1 is a child of the tab but is not added to its layout; FormCreate hides it.
  Rectangle1 = new QWidget(TabItem1);
  Rectangle1->setObjectName(QStringLiteral("Rectangle1"));
  Rectangle1->setStyleSheet(QStringLiteral("background-color: #EEF5FD;"));
  Image1 = new TPictureBox(TabItem1);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->LoadFromFile(QString::fromLatin1(kBuiltInPicture));
  lay->addWidget(Image1);
  // Tabs are indexed in the order they are added (0 Enter Data, 1 Result, 2 Sheet), and FormCreate
  // and FormResize switch tabs by these numbers.
  TabControl1->addTab(TabItem1, QStringLiteral("   Enter Data"));
}

void TMainForm::build_result_tab() {
  TabItem2 = new QWidget;
  TabItem2->setObjectName(QStringLiteral("TabItem2"));
  auto* lay = new QVBoxLayout(TabItem2);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  auto* bar = new QWidget(TabItem2);
  bar->setObjectName(QStringLiteral("ToolBar1"));
  // A fixed-height value bar over the result canvas, which takes all the remaining height.
  bar->setFixedHeight(81);
  Label5 = label(bar, "Label5", "Large Radius:", 4, 4, 82, 17);
  LargeRadius = label(bar, "LargeRadius", "---", 88, 4, 54, 17);
  Label6 = label(bar, "Label6", "Small Radius:", 144, 4, 89, 17);
  SmallRadius = label(bar, "SmallRadius", "---", 235, 4, 66, 17);
  Label8 = label(bar, "Label8", "Angle A:", 303, 4, 65, 17);
  AngleA = label(bar, "AngleA", "---", 370, 4, 80, 17);
  Label9 = label(bar, "Label9", "Width X:", 8, 24, 78, 17);
  WidthX = label(bar, "WidthX", "---", 88, 24, 74, 17);
  Label10 = label(bar, "Label10", "Height Y:", 164, 24, 70, 17);
  HeightY = label(bar, "HeightY", "---", 236, 24, 42, 17);
  Label13 = label(bar, "Label13", "Inner Cord:", 280, 24, 89, 17);
  Cord = label(bar, "Cord", "---", 371, 24, 80, 17);
  // A size smaller than the window's keeps six values of up to eight digits in the bar.
  for (QLabel* l : {Label5, LargeRadius, Label6, SmallRadius, Label8, AngleA, Label9, WidthX,
                    Label10, HeightY, Label13, Cord}) {
    QFont f = l->font();
    f.setPixelSize(11);
    l->setFont(f);
  }
  NeutralLabel = label(bar, "NeutralLabel", "", 8, 46, 188, 15);
  WeightLabel = label(bar, "WeightLabel", "", 8, 62, 188, 15);
  for (QLabel* l : {NeutralLabel, WeightLabel}) {
    QFont f = l->font();
    f.setPixelSize(11);
    l->setFont(f);
  }
  SaveCADResult = button(bar, "SaveCADResult", "Save Cad", 198, 52, 91, 22, false);
  ZoomAllResult = button(bar, "ZoomAllResult", "Zoom All", 314, 52, 103, 22, false);
  connect(SaveCADResult, &QPushButton::clicked, this, &TMainForm::SaveCADResultClick);
  connect(ZoomAllResult, &QPushButton::clicked, this, &TMainForm::ZoomAllResultClick);
  CadDraw1 = new TCadDraw(TabItem2);
  CadDraw1->setObjectName(QStringLiteral("CadDraw1"));
  lay->addWidget(bar);
  lay->addWidget(CadDraw1, 1);
  TabControl1->addTab(TabItem2, QStringLiteral("   Result"));
}

void TMainForm::build_sheet_tab() {
  TabItem3 = new QWidget;
  TabItem3->setObjectName(QStringLiteral("TabItem3"));
  auto* lay = new QVBoxLayout(TabItem3);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  auto* bar = new QWidget(TabItem3);
  bar->setObjectName(QStringLiteral("ToolBar2"));
  bar->setFixedHeight(104);
  Label15 = label(bar, "Label15", "Sheet Size:", 8, 13, 80, 22);
  QFont f = Label15->font();
  f.setPixelSize(13);
  Label15->setFont(f);
  const auto right = Qt::AlignRight | Qt::AlignVCenter;
  Label3 = label(bar, "Label3", "Width:", 90, 13, 54, 22, right);
  // The sheet fields keep the default font, unlike the 16-pixel dimension fields.
  SheetWidth = edit(bar, "SheetWidth", 147, 13, 81, 22);
  Label4 = label(bar, "Label4", "Height:", 230, 13, 50, 22, right);
  SheetHeight = edit(bar, "SheetHeight", 283, 13, 83, 22);
  SheetUnits = label(bar, "SheetUnits", "mm", 370, 13, 30, 22);
  Label16 = label(bar, "Label16", "Clearance Between:", 8, 40, 76, 34);
  Label16->setWordWrap(true);
  Label19 = label(bar, "Label19", "X:", 84, 47, 15, 22, right);
  XClearenceEdit = edit(bar, "XClearenceEdit", 101, 47, 42, 22);
  Label20 = label(bar, "Label20", "Y:", 146, 46, 15, 22, right);
  YClearenceEdit = edit(bar, "YClearenceEdit", 164, 46, 39, 22);
  SaveCADSheet = button(bar, "SaveCADSheet", "Save Cad", 221, 44, 90, 22, false);
  ZoomAllSheet = button(bar, "ZoomAllSheet", "Zoom All", 322, 44, 103, 22, false);
  connect(SaveCADSheet, &QPushButton::clicked, this, &TMainForm::SaveCADSheetClick);
  connect(ZoomAllSheet, &QPushButton::clicked, this, &TMainForm::ZoomAllSheetClick);
  NestingLabel = label(bar, "NestingLabel", "Nesting:", 8, 77, 76, 22);
  NestingMode = make<QComboBox>(bar, "NestingMode", 84, 77, 119, 22);
  NestingMode->addItem(QStringLiteral("Rows"));
  NestingMode->addItem(QStringLiteral("Best"));
  NestingMode->setCurrentIndex(0);
  // A new choice lays the last calculated cone out again.
  connect(NestingMode, &QComboBox::currentIndexChanged, this, [this] {
    const QString shown = Label17->text();
    // Label17 reads "---" from construction and after clear_everything, so only a text that is
    // neither empty nor "---" marks a calculated cone to lay out again; before the first Calculate
    // a change does nothing.
    if (!shown.isEmpty() && shown != QLatin1String("---")) lay_out_sheets();
  });
  // Starts hidden; %p% stands for the percent done, so at 40 the bar reads "Best layout 40%".
  NestingProgress = make<QProgressBar>(bar, "NestingProgress", 221, 79, 204, 18);
  NestingProgress->setRange(0, 100);
  NestingProgress->setFormat(QStringLiteral("Best layout %p%"));
  NestingProgress->hide();
  CadDraw2 = new TCadDraw(TabItem3);
  CadDraw2->setObjectName(QStringLiteral("CadDraw2"));
  lay->addWidget(bar);
  lay->addWidget(CadDraw2, 1);
  TabControl1->addTab(TabItem3, QStringLiteral("   Sheet"));
}

void TMainForm::build_menu() {
  // Makes an action owned by the window and wires it to slot. An empty key sequence means no
  // shortcut; any other shortcut fires anywhere in this window.
  auto action = [this](const char* name, const char* text, const QKeySequence& key,
                       void (TMainForm::*slot)()) {
    auto* a = new QAction(QString::fromLatin1(text), this);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) {
      a->setShortcut(key);
      a->setShortcutContext(Qt::WindowShortcut);
    }
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  QMenuBar* bar = menuBar();
  // The bar stays inside the window instead of moving to a platform-wide menu bar.
  bar->setNativeMenuBar(false);
  MenuFile = bar->addMenu(QStringLiteral("   File"));
  MenuFile->setObjectName(QStringLiteral("MenuFile"));
  MenuOpen =
      action("MenuOpen", "Open", QKeySequence(Qt::CTRL | Qt::Key_O), &TMainForm::MenuOpenClick);
  MenuSave = action("MenuSave", "Save Data", QKeySequence(Qt::CTRL | Qt::Key_S),
                    &TMainForm::MenuSaveClick);
  MenuPrint =
      action("MenuPrint", "Print", QKeySequence(Qt::CTRL | Qt::Key_P), &TMainForm::MenuPrintClick);
  MenuExit =
      action("MenuExit", "Exit", QKeySequence(Qt::CTRL | Qt::Key_X), &TMainForm::MenuExitClick);
  MenuFile->addActions({MenuOpen, MenuSave, MenuPrint, MenuExit});

  // A menu-bar entry that runs Calculate itself; F2 works anywhere in the window.
  MenuCalculate = action("MenuCalculate", "   &Calculate-F2", QKeySequence(Qt::Key_F2),
                         &TMainForm::MenuCalculateClick);
  // Added straight to the bar, so clicking it runs Calculate without opening a menu.
  bar->addAction(MenuCalculate);
  // The same command with no shortcut, added to no menu here; FormCreate hides it.
  MenuItem2 = action("MenuItem2", "Calculate", QKeySequence(), &TMainForm::MenuCalculateClick);

  MenuItem6 = bar->addMenu(QStringLiteral("   Help"));
  MenuItem6->setObjectName(QStringLiteral("MenuItem6"));
  MenuHelp = action("MenuHelp", "Show Help", QKeySequence(Qt::Key_F1), &TMainForm::MenuHelpClick);
  MenuAbout = action("MenuAbout", "About", QKeySequence(), &TMainForm::MenuAboutClick);
  MenuItem6->addActions({MenuHelp, MenuAbout});
}

void TMainForm::apply_dark_style() {
  // Applied to the whole application so that dialogs and message boxes match.
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QPalette p;
  const QColor window(0x2b, 0x2b, 0x2b), base(0x1e, 0x1e, 0x1e), text(0xe8, 0xe8, 0xe8);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, window);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, QColor(0x3c, 0x3c, 0x3c));
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::Highlight, QColor(0x2f, 0x65, 0xca));
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::ToolTipBase, window);
  p.setColor(QPalette::ToolTipText, text);
  // Colours set without a group apply to every group, so these three lines replace only the
  // disabled ones, with grey.
  p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
  p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
  p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
  QApplication::setPalette(p);
}

void TMainForm::FormCreate() {
  // The user files folder comes first, since the settings file below is read from it.
  app_data_path = setup_product_info();
  MenuItem2->setVisible(false);
  mutex_ = std::make_unique<NamedMutex>(QStringLiteral("TaperlayMutex"));
  apply_dark_style();
  Rectangle1->hide();
  set_colors();
  TabControl1->setCurrentIndex(1);
  TabControl1->setCurrentIndex(2);
  TabControl1->setCurrentIndex(0);
  // app_data_path ends in a separator, so plain concatenation gives the file's path.
  const QString settings_file = app_data_path + QString::fromLatin1(kSettingsFile);
  IniFile ini(settings_file);
  // The empty default is used when the file has no Language key.
  set_language(ini.ReadString(QStringLiteral("Taperlay"), QStringLiteral("Language"), QString()));
  // The density and the unit, as the command line reads them.
  const LayoutSettings settings = read_layout_settings(settings_file);
  // The density goes both into the calculation state and into ini_density, which a data file
  // without Density falls back on.
  state.plate.density = ini_density = settings.density;
  apply_units(settings.metric_units);
  // Enter in a field that Calculate reads runs Calculate, as F2 does.
  for (QLineEdit* e : {DiameterA, DiameterB, HeightF, Angle, SideLength, Overlap, SheetWidth,
                       SheetHeight, XClearenceEdit, YClearenceEdit})
    connect(e, &QLineEdit::returnPressed, this, &TMainForm::MenuCalculateClick);
  // No field holds a line break: a pasted text of several lines becomes one line, its lines
  // joined by a space.
  for (QLineEdit* e : findChildren<QLineEdit*>())
    connect(e, &QLineEdit::textChanged, this, [e](const QString& text) {
      // The early return also ends the second textChanged that setText below emits, because the
      // new text holds no break.
      if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) return;
      QString one_line = text;
      // "\r\n" goes first so a Windows line end becomes one space, not two: "12\r\n34" becomes "12
      // 34".
      one_line.replace(QLatin1String("\r\n"), QLatin1String(" "));
      one_line.replace(QLatin1Char('\n'), QLatin1Char(' '))
          .replace(QLatin1Char('\r'), QLatin1Char(' '));
      e->setText(one_line);
    });
  // Set last: FormResize does nothing until then, so resizes during construction are ignored.
  created_ = true;
}

void TMainForm::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  FormResize();
}

void TMainForm::FormResize() {
  // in_resize_ keeps the resize() calls and tab switches below from running FormResize again while
  // it is under way.
  if (!created_ || in_resize_) return;
  in_resize_ = true;
  if (width() < kMinWidth) resize(kMinWidth, height());
  if (height() < kMinHeight) resize(width(), kMinHeight);
  // Each canvas whose tab is not current is made current and zoomed to its whole drawing, and then
  // the first tab comes back. Example: on tab 0 both the Result and the Sheet canvas are zoomed;
  // on tab 1 only the Sheet canvas is.
  const int t = TabControl1->currentIndex();
  if (t != 1) {
    TabControl1->setCurrentIndex(1);
    CadDraw1->ZoomAll();
  }
  if (t != 2) {
    TabControl1->setCurrentIndex(2);
    CadDraw2->ZoomAll();
  }
  TabControl1->setCurrentIndex(t);
  arrange_result_bar();
  in_resize_ = false;
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  // Only DiameterA's mouse presses are handled; the event goes on to the base filter, so the field
  // still gets the click.
  if (watched == DiameterA && event->type() == QEvent::MouseButtonPress) DiameterAClick();
  return QMainWindow::eventFilter(watched, event);
}

// used = true gives the normal edit_color, undoing kCalculatedColor if the field had it.
void TMainForm::DiameterAClick() { set_calculated_edit_color(true, DiameterA); }

// Clears the results and drawings first, then the six dimension fields; the part number, plate and
// sheet fields keep their texts.
void TMainForm::ClearButtonClick() {
  clear_everything();
  for (QLineEdit* e : {DiameterA, DiameterB, HeightF, Angle, SideLength, Overlap}) e->clear();
  set_default_edit_colors();
}

void TMainForm::MenuExitClick() { close(); }

void TMainForm::set_colors() {
  pattern_color = kDrawingColors.pattern;
  sheet_cone_color = kDrawingColors.sheet_pattern;
  dimension_color = kDrawingColors.dimension;
  angle_color = kDrawingColors.angle;
  overlap_color = kDrawingColors.overlap;
  // Opaque white in ARGB, for light text on the dark base colour of apply_dark_style.
  edit_color = 0xFFFFFFFF;
  CadDraw1->SetBackgroundColor(kCanvasBackground);
  CadDraw2->SetBackgroundColor(kCanvasBackground);
  set_default_edit_colors();
}

void TMainForm::set_default_edit_colors() {
  for (QLineEdit* e : {PartNumber, DiameterA, DiameterB, HeightF, Angle, SideLength})
    set_edit_text_color(e, edit_color);
}

void TMainForm::set_calculated_edit_color(bool used, QLineEdit* t) {
  set_edit_text_color(t, used ? edit_color : kCalculatedColor);
}

TAlphaColor TMainForm::edit_text_color(const QLineEdit* t) {
  // rgba() gives the colour as ARGB, the layout TAlphaColor holds here.
  return t->palette().color(QPalette::Text).rgba();
}

void TMainForm::set_edit_text_color(QLineEdit* t, TAlphaColor c) {
  QPalette p = t->palette();
  // Only the Active and Inactive groups change, so a disabled field keeps the grey disabled text
  // of its palette.
  p.setColor(QPalette::Active, QPalette::Text, QColor::fromRgba(c));
  p.setColor(QPalette::Inactive, QPalette::Text, QColor::fromRgba(c));
  t->setPalette(p);
}

void TMainForm::clear_everything() {
  // The nesting search is cancelled first, so a running one cannot draw onto the sheet after it is
  // cleared.
  cancel_nesting();
  YieldLabel->clear();
  for (TCadDraw* c : {CadDraw1, CadDraw2}) {
    c->Elements().Clear();
    c->Redraw();
  }
  NeutralLabel->clear();
  WeightLabel->clear();
  // "---" is also the text the NestingMode handler treats as no calculated cone.
  for (QLabel* l : {LargeRadius, SmallRadius, AngleA, WidthX, HeightY, Cord, Label17})
    l->setText(QStringLiteral("---"));
  has_pattern = false;
  clear_marking();
}

void TMainForm::zoom_all(DrawingCanvas which) {
  TCadDraw* c = canvas(which);
  // Extents are worked out again before zooming, so the zoom fits the current drawing.
  c->SetExtents();
  c->ZoomAll();
}

void TMainForm::show_message(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Taper Lay"), text, QMessageBox::Ok, this);
  box.setObjectName(QStringLiteral("MessageBox"));
  // exec blocks until the user closes the box.
  box.exec();
}

void TMainForm::refuse(const QString& text, QLineEdit* field) {
  show_message(text);
  // Focus moves only after the modal box closes; a null field leaves focus where it was.
  if (field) field->setFocus(Qt::OtherFocusReason);
}

QString TMainForm::field_number(double x) {
  // Always '.' as the decimal separator, whatever the locale, so the text reads back in a field or
  // data file.
  return QString::fromStdString(::format_number(x, '.'));
}

QString TMainForm::count_text(int64_t count) { return QString::fromStdString(::count_text(count)); }

// Uses the window's locale, unlike field_number.
QString TMainForm::format_number(double x) const { return shown_number(x, locale()); }
