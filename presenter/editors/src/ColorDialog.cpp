/*
 * Shows a dialog that picks one colour from named, design, office, recent and custom tabs, and
 * converts colours to and from text. Swatches, list and typed text go through PickColor, which
 * sets the picker and then calls ShowNew; a change in the picker itself goes straight to ShowNew.
 * FNew holds the choice, FCurrent the colour it started from, and FUpdate mutes the controls while
 * code fills them. LoadColor has to run before the dialog is shown, and done saves the tab and the
 * recent colours however the dialog ends.
 */
#include "zelq/presenter/ColorDialog.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <map>

#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::presenter {

using model::LnStr;
using widgets::Named;

namespace {

constexpr const char* kSection = "EditorColorForm";
// Four rows of ten on the Recent tab, stored under the keys Color0 to Color39.
constexpr int kRecentCount = 40;
constexpr QRgb kGreen = 0xFF00B050u, kYellow = 0xFFFFC100u, kRed = 0xFFC00000u;

// The named colours both ways: the first name of a colour in alphabetical order (so "Aqua",
// not "Cyan"), each name with a capital first letter.
struct TNamedColors {
  std::vector<std::pair<QString, QRgb>> List;
  std::map<QRgb, QString> Names;
  std::map<QString, QRgb> Colors;  // lower case
};

const TNamedColors& NamedColors() {
  static const TNamedColors named = [] {
    TNamedColors n;
    QStringList names = QColor::colorNames();
    // Qt's "transparent" has the value 0, the same as the "null" entry added below, so keeping it
    // would list that value twice.
    names.removeAll("transparent");
    names.sort();
    // Added after the sort so that it heads the list.
    names.prepend("null");
    for (const QString& lower : names) {
      const QRgb c = lower == "null" ? 0u : QColor::fromString(lower).rgba();
      const QString name = lower.left(1).toUpper() + lower.mid(1);
      n.List.emplace_back(name, c);
      // emplace keeps an entry that is already there, so the first name in sorted order wins:
      // 0xFF00FFFF stays "Aqua" when "cyan" comes later. Colors still gets both names, so either
      // can be typed.
      n.Names.emplace(c, name);
      n.Colors.emplace(lower, c);
    }
    return n;
  }();
  return named;
}

// The "Design" tab: nine rows of ten, rows 2 and 8 empty.
const QRgb kDesign[7][10] = {
    {0xFFFFFFFF, 0xFF000000, 0xFF8CB4D2, 0xFF8B0000, 0xFFFF0000, 0xFF0000FF, 0xFF2F6B55, 0xFF800080, 0xFF00FFFF,
     0xFF00A5FF},
    {0xFFF2F2F2, 0xFF808080, 0xFFE6EFF6, 0xFFE8BABA, 0xFFFFCCCC, 0xFFCCCCFF, 0xFFC8E1D8, 0xFFE6B8E6, 0xFFCCFFFF,
     0xFFCCEDFF},
    {0xFFD9D9D9, 0xFF595959, 0xFFCDDFED, 0xFFD17D7D, 0xFFFF9999, 0xFF9999FF, 0xFF98C4B4, 0xFFCC7ACC, 0xFF99FFFF,
     0xFF99DBFF},
    {0xFFBFBFBF, 0xFF404040, 0xFFB6D0E4, 0xFFB94A4A, 0xFFFF6666, 0xFF6666FF, 0xFF6EA692, 0xFFB348B3, 0xFF66FFFF,
     0xFF66C9FF},
    {0xFFA6A6A6, 0xFF262626, 0xFF4F7C9E, 0xFF680000, 0xFFBF0000, 0xFF0000BF, 0xFF1A503C, 0xFF600060, 0xFF00BFBF,
     0xFF007CBF},
    {0xFF808080, 0xFF0D0D0D, 0xFF234B69, 0xFF450000, 0xFF800000, 0xFF000080, 0xFF0C3627, 0xFF400040, 0xFF008080,
     0xFF005380},
    {0xFFC00000, 0xFFFF0000, 0xFFFFC000, 0xFFFFFF00, 0xFF92D050, 0xFF00B050, 0xFF00B0F0, 0xFF0070C0, 0xFF002060,
     0xFF7030A0},
};
const int kDesignRows[7] = {1, 3, 4, 5, 6, 7, 9};

// One swatch of a tab, 30 by 15, outlined in grey; a click picks its colour, a double click
// picks it and acts as OK.
class TColorSwatch : public QWidget {
public:
  TColorSwatch(QRgb iColor, TEditorColorForm& iForm, QWidget* iParent)
      : QWidget(iParent), FColor(iColor), FForm(iForm) {
    setFixedSize(30, 15);
    // ColorText and not ColorCaption, so an office swatch shows its name or hex value here and its
    // office number only once picked.
    setToolTip(ColorText(iColor));
  }
  QRgb Color() const { return FColor; }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(FColor));
    p.setPen(QPen(QColor::fromRgba(0xFF808080u), 1));
    // A pen one pixel wide draws drawRect's right and bottom edges one pixel outside the
    // rectangle; taking one off both sides keeps the outline inside the 30 by 15 widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  void mousePressEvent(QMouseEvent*) override { FForm.PickColor(FColor); }
  // Qt sends an ordinary press before the double click, so the colour is already picked once by
  // then; this call picks it again and closes the dialog.
  void mouseDoubleClickEvent(QMouseEvent*) override { FForm.PickColor(FColor, true); }

private:
  QRgb FColor;
  TEditorColorForm& FForm;
};

QWidget* ColorRect(const QString& iName) {
  auto* rect = Named(new QFrame, iName);
  rect->setFixedSize(120, 30);
  rect->setFrameShape(QFrame::Box);
  // Without this the frame would not paint the Window colour that FillRect puts in its palette.
  rect->setAutoFillBackground(true);
  return rect;
}

void FillRect(QFrame* iRect, QRgb iColor) {
  QPalette p = iRect->palette();
  p.setColor(QPalette::Window, QColor::fromRgba(iColor));
  iRect->setPalette(p);
}

}  // namespace

// The order matters: ColorCaption numbers a colour by its index plus one, and the Office tab lays
// them out ten to a row. 0xFFED7D31 at index 1 is "Office 2", in row 1, column 2.
const std::array<QRgb, 30>& OfficePalette() {
  static const std::array<QRgb, 30> office = {0xFF4472C4, 0xFFED7D31, 0xFFA5A5A5, 0xFFFFC000, 0xFF5B9BD5, 0xFF70AD47,
                                              0xFF264478, 0xFF9E480E, 0xFF636363, 0xFF997300, 0xFF255E91, 0xFF43682B,
                                              0xFF698ED0, 0xFFF1975A, 0xFFB7B7B7, 0xFFFFCD33, 0xFF7CAFDD, 0xFF8CC168,
                                              0xFF335AA1, 0xFFD26012, 0xFF848484, 0xFFCC9A00, 0xFF327DC2, 0xFF5A8A39,
                                              0xFF8FAADC, 0xFFF4B183, 0xFFC9C9C9, 0xFFFFD966, 0xFF9DC3E6, 0xFFA9D18E};
  return office;
}

// Gives text that ColorOfText can read back: an untranslated name, or # with alpha, red, green and
// blue. The zeros on the left are needed because QString::number drops them and ColorOfText takes
// only 6 or 8 digits, so 0x00000001 becomes "#00000001".
QString ColorText(QRgb iColor) {
  const auto& names = NamedColors().Names;
  if (auto it = names.find(iColor); it != names.end()) return it->second;
  return "#" + QString::number(iColor, 16).toUpper().rightJustified(8, '0');
}

// Reads names in any case and hex values. Six digits mean an opaque colour, so "#4472C4" gives
// 0xFF4472C4, while eight carry their own alpha. "#FFF" parses as a number but is refused for its
// length. Captions such as "Office 3" are not read here.
std::optional<QRgb> ColorOfText(const QString& iText) {
  const QString text = iText.trimmed();
  if (text.startsWith('#')) {
    const QString digits = text.mid(1);
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    if (!ok || (digits.size() != 6 && digits.size() != 8)) return std::nullopt;
    return digits.size() == 6 ? QRgb(value | 0xFF000000u) : QRgb(value);
  }
  const auto& colors = NamedColors().Colors;
  if (auto it = colors.find(text.toLower()); it != colors.end()) return it->second;
  return std::nullopt;
}

// Text for display only: office numbers come before names and are translated, so the result may
// not be readable by ColorOfText. Store ColorText instead, as DoOK does.
QString ColorCaption(QRgb iColor) {
  const auto& office = OfficePalette();
  for (std::size_t i = 0; i < office.size(); ++i)
    if (office[i] == iColor) return LnStr("Office") + " " + QString::number(i + 1);
  if (iColor == kGreen) return LnStr("Office Green");
  if (iColor == kYellow) return LnStr("Office Yellow");
  if (iColor == kRed) return LnStr("Office Red");
  return ColorText(iColor);
}

// The tabs are stored by index, so their order here is part of the saved setting: Standard 0,
// Design 1, Office 2, Recent 3, Custom 4.
TEditorColorForm::TEditorColorForm(QWidget* iParent) : QDialog(iParent) {
  Named(this, "EditorColorForm", "Color");
  setWindowTitle(LnStr("Color"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  TabControl = Named(new QTabWidget, "TabControl");
  ListColors = Named(new QListWidget, "ListColors", "Standard");
  for (const auto& [name, color] : NamedColors().List) {
    QPixmap swatch(30, 15);
    swatch.fill(QColor::fromRgba(color));
    auto* item = new QListWidgetItem(QIcon(swatch), name, ListColors);
    item->setData(Qt::UserRole, qulonglong(color));
  }
  ListColors->setIconSize(QSize(30, 15));
  auto* standard = Named(new QWidget, "TabStandard", "Standard");
  auto* standardLayout = new QVBoxLayout(standard);
  standardLayout->addWidget(ListColors);
  TabControl->addTab(standard, LnStr("Standard"));

  std::vector<std::pair<QPoint, QRgb>> design;
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 10; ++c) design.emplace_back(QPoint(c + 1, kDesignRows[r]), kDesign[r][c]);
  auto* designTab = Named(new QWidget, "TabDesign", "Design");
  FillSwatches(designTab, design);
  TabControl->addTab(designTab, LnStr("Design"));

  std::vector<std::pair<QPoint, QRgb>> office;
  for (int i = 0; i < 30; ++i) office.emplace_back(QPoint(i % 10 + 1, i / 10 + 1), OfficePalette()[std::size_t(i)]);
  // Row 4 stays empty and sets these three apart from the numbered colours.
  office.emplace_back(QPoint(1, 5), kGreen);
  office.emplace_back(QPoint(2, 5), kYellow);
  office.emplace_back(QPoint(3, 5), kRed);
  auto* officeTab = Named(new QWidget, "TabOffice", "Office");
  FillSwatches(officeTab, office);
  TabControl->addTab(officeTab, LnStr("Office"));

  FRecentTab = Named(new QWidget, "TabRecent", "Recent");
  TabControl->addTab(FRecentTab, LnStr("Recent"));

  auto* custom = Named(new QWidget, "TabCustom", "Custom");
  auto* customLayout = new QVBoxLayout(custom);
  ColorPicker = Named(new QColorDialog, "ColorPicker");
  // The picker is a dialog class; as a plain widget it sits inside the tab, and without its own
  // buttons only this form's OK and Cancel end the choice. A native dialog could not be embedded
  // like this.
  ColorPicker->setWindowFlags(Qt::Widget);
  ColorPicker->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog | QColorDialog::ShowAlphaChannel);
  EditColorText = Named(new QLineEdit, "EditColorText", "Color");
  customLayout->addWidget(ColorPicker);
  customLayout->addWidget(EditColorText);
  TabControl->addTab(custom, LnStr("Custom"));

  auto column = [](QLabel*& oLabel, QFrame*& oRect, const QString& iLabel, const QString& iRect) {
    auto* box = new QVBoxLayout;
    oLabel = Named(new QLabel, iLabel);
    oRect = static_cast<QFrame*>(ColorRect(iRect));
    box->addWidget(oLabel);
    box->addWidget(oRect);
    return box;
  };
  auto* colors = new QHBoxLayout;
  colors->addLayout(column(LabelCurrent, RectCurrent, "LabelCurrent", "RectCurrent"));
  colors->addLayout(column(LabelNew, RectNew, "LabelNew", "RectNew"));
  colors->addStretch(1);
  ButtonOK = Named(new QPushButton(LnStr("OK")), "ButtonOK", "OK");
  ButtonCancel = Named(new QPushButton(LnStr("Cancel")), "ButtonCancel", "Cancel");
  ButtonOK->setDefault(true);
  colors->addWidget(ButtonOK, 0, Qt::AlignBottom);
  colors->addWidget(ButtonCancel, 0, Qt::AlignBottom);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(TabControl, 1);
  layout->addLayout(colors);

  connect(ButtonOK, &QPushButton::clicked, this, &TEditorColorForm::DoOK);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ListColors, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* iItem) {
    if (!FUpdate && iItem) PickColor(QRgb(iItem->data(Qt::UserRole).toULongLong()));
  });
  connect(ListColors, &QListWidget::itemDoubleClicked, this, [this] { DoOK(); });
  // Goes to ShowNew and not to PickColor, because the picker already holds the colour.
  connect(ColorPicker, &QColorDialog::currentColorChanged, this, [this](const QColor& iColor) {
    if (!FUpdate) ShowNew(iColor.rgba());
  });
  // The text is taken when it is finished (Enter or leaving the line), not at every key.
  connect(EditColorText, &QLineEdit::editingFinished, this, [this] {
    // Leaving the line ends the editing even when nothing was typed. The line may then hold a
    // caption such as "Office 3", which ColorOfText cannot read and which would turn into black,
    // so only text changed by the user is parsed.
    if (FUpdate || !EditColorText->isModified()) return;
    PickColor(ColorOfText(EditColorText->text()).value_or(0xFF000000u));
  });

  // The last tab and the recent colours of the settings store.
  const client::TIniStore store = model::DataStore();
  const int tab = store.ReadInteger(kSection, "Tab", 1);
  TabControl->setCurrentIndex(tab >= 0 && tab < TabControl->count() ? tab : 1);
  const std::string white = ColorText(0xFFFFFFFFu).toStdString();
  // Missing keys are filled with white, so the list has 40 entries after this loop; an entry that
  // cannot be read is also drawn white below.
  for (int i = 0; i < kRecentCount; ++i)
    FRecent << QString::fromStdString(store.ReadString(kSection, "Color" + std::to_string(i), white));
  std::vector<std::pair<QPoint, QRgb>> recent;
  for (int i = 0; i < FRecent.size(); ++i)
    recent.emplace_back(QPoint(i % 10 + 1, i / 10 + 1), ColorOfText(FRecent[i]).value_or(0xFFFFFFFFu));
  FillSwatches(FRecentTab, recent);
  // Comes last because the size hint depends on the minimum sizes that FillSwatches sets on the
  // tabs.
  setFixedSize(sizeHint());
}

// Places are counted from 1, with x as the column and y as the row. Columns are 34 pixels apart
// and rows 18, so column 1 starts at x 8 and column 10 at 314, ending at 344 within the minimum
// width of 348. The tab owns the swatches.
void TEditorColorForm::FillSwatches(QWidget* iTab, const std::vector<std::pair<QPoint, QRgb>>& iColors) {
  for (const auto& [place, color] : iColors) {
    auto* swatch = new TColorSwatch(color, *this, iTab);
    swatch->setObjectName(QString("Swatch%1_%2").arg(place.y()).arg(place.x()));
    swatch->move(34 * place.x() - 26, 18 * place.y() - 10);
  }
  iTab->setMinimumSize(34 * 10 + 8, 18 * 9 + 8);
}

// Makes the current and the new colour equal, so pressing OK without a change ends as Rejected in
// DoOK.
void TEditorColorForm::LoadColor(QRgb iColor) {
  FCurrent = iColor;
  const QString caption = ColorCaption(iColor);
  FillRect(RectCurrent, iColor);
  LabelCurrent->setText(LnStr("Current") + "\n(" + caption + ")");
  PickColor(iColor);
}

// The mute keeps the picker's change signal from calling ShowNew with the picker's own version of
// the colour; FNew takes iColor itself. ShowNew must stay outside the muted part, as it clears
// FUpdate on its way out.
void TEditorColorForm::PickColor(QRgb iColor, bool iOK) {
  FUpdate = true;
  ColorPicker->setCurrentColor(QColor::fromRgba(iColor));
  FUpdate = false;
  ShowNew(iColor);
  if (iOK) DoOK();
}

void TEditorColorForm::ShowNew(QRgb iColor) {
  FNew = iColor;
  const QString caption = ColorCaption(iColor);
  FUpdate = true;
  // setText also clears the line's modified mark, which is how the other methods tell a caption
  // from typed text.
  EditColorText->setText(caption);
  FillRect(RectNew, iColor);
  LabelNew->setText(LnStr("New") + "\n(" + caption + ")");
  FUpdate = false;
}

void TEditorColorForm::DoOK() {
  // A text typed and not yet taken (OK pressed from the line) counts.
  if (EditColorText->isModified()) PickColor(ColorOfText(EditColorText->text()).value_or(0xFF000000u));
  const QString text = ColorText(FNew);
  // Moves the colour to the front instead of listing it twice. The list can grow to 41 entries, or
  // shrink when several equal ones go at once, which is why done writes at most 40 and at most
  // what is there.
  FRecent.removeAll(text);
  FRecent.prepend(text);
  done(FNew == FCurrent ? QDialog::Rejected : QDialog::Accepted);
}

// OK, Cancel and closing the window all pass through here, so the tab is saved after a cancel too.
// The recent colours differ from the stored ones only after DoOK.
void TEditorColorForm::done(int iResult) {
  client::TIniStore store = model::DataStore();
  store.WriteInteger(kSection, "Tab", TabControl->currentIndex());
  for (int i = 0; i < std::min<int>(kRecentCount, int(FRecent.size())); ++i)
    store.WriteString(kSection, "Color" + std::to_string(i), FRecent[i].toStdString());
  model::SaveDataStore(store);
  QDialog::done(iResult);
}

}  // namespace zelq::presenter
