// The container, label and image kinds: their hooks, the grid dialog, pictures by size mode,
// bad input that must load, the column groups and the golden worksheets.
#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include "Grid/Grid.h"
#include "Grid/GridDialog.h"
#include "Groups/Groups.h"
#include "Image/Image.h"
#include "Label/Label.h"
#include "LayoutTest.h"
#include "PageControl/PageControl.h"
#include "Panel/Panel.h"
#include "TestKinds.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/WorksheetFile.h"

using namespace zelq;
using components::TIntGrid;
using model::TComponent;
using model::TFrame;

namespace {

// A design host that remembers the text dialogs' titles too.
class THost : public model::IDesignHost {
public:
  // Records title, label and offered text joined by slashes before the base class answers. Each
  // entry therefore shows what the dialog started with, not what was typed, and a refused text
  // turns up in the entry after it.
  struct TPrompt : model::TRecordingPrompt {
    QStringList Titles;
    bool AskText(const QString& iTitle, const QString& iLabel, QString& ioText) override {
      Titles << iTitle + "/" + iLabel + "/" + ioText;
      return TRecordingPrompt::AskText(iTitle, iLabel, ioText);
    }
  } Recorder;
  // Settings() returns this store by value, so the tests write their keys into Store itself,
  // before they call the hook that reads them.
  client::TIniStore Store;
  bool Design = true;
  QStringList Editors;
  model::IUserPrompt& Prompt() override { return Recorder; }
  client::TIniStore Settings() const override { return Store; }
  bool DesignMode() const override { return Design; }
  // Opens no window. It notes the editor and the component it was asked for, as in
  // "TEditorGridForm:G", and returns true, so a false from OpenEditor or DoubleClick in these
  // tests comes from the component.
  bool OpenEditorWindow(const QString& iEditor, TComponent& iComponent) override {
    Editors << iEditor + ":" + iComponent.Name();
    return true;
  }
};

// Shortens a column or row collection for comparison: an ssAbsolute item of 50 becomes "a50", and
// an item with any other SizeStyle, or none, gets a "p", as in "p1".
QStringList Sizes(const QVariantList& iItems) {
  QStringList list;
  for (const QVariant& v : iItems) {
    const QVariantMap m = v.toMap();
    list << (m.value("SizeStyle").toString() == "ssAbsolute" ? "a" : "p") +
                QString::number(m.value("Value").toDouble());
  }
  return list;
}

// Gives an empty string for a file that cannot be opened as well as for an empty one, so callers
// must check for that. The file is opened without the Text flag, which leaves its line ends as
// they are for the comparison with ToText.
QString ReadText(const QString& iFile) {
  QFile f(iFile);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Takes the second word up to its colon: from "object F: TIntFrame" the first section gives "F:"
// and the second "F".
QString RootName(const QString& iText) { return iText.section(' ', 1, 1).section(':', 0, 0); }

// Builds a one-coloured picture through the components' own encoder, so the tests need no picture
// files.
QByteArray Png(const QSize& iSize, const QColor& iColor) {
  QImage image(iSize, QImage::Format_ARGB32);
  image.fill(iColor);
  return components::EncodePicture(image);
}

// The bitwise CRC-32 that PNG chunks carry: it starts with all bits set, shifts right and is
// inverted at the end. The cast to std::uint8_t matters where char is signed, because a byte such
// as 0x89 would otherwise be sign-extended and disturb the upper 24 bits.
std::uint32_t Crc32(const QByteArray& iBytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (char ch : iBytes) {
    crc ^= std::uint8_t(ch);
    // Subtracting the lowest bit from zero gives a mask of all ones or all zeros, so the
    // polynomial is mixed in only when the bit shifted out was 1.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// PNG stores its numbers with the highest byte first: 100000 is 0x000186A0 and becomes 00 01 86
// A0. The length of 4 is passed explicitly because the bytes may be zero, which would otherwise
// end the array early.
QByteArray BigEndian(std::uint32_t v) {
  const char bytes[] = {char(v >> 24), char(v >> 16 & 0xFF), char(v >> 8 & 0xFF), char(v & 0xFF)};
  return QByteArray(bytes, 4);
}

// The length counts the data alone, while the checksum covers type and data together. An empty
// chunk such as IEND still takes 12 bytes: four each for length, type and checksum.
QByteArray Chunk(const QByteArray& iType, const QByteArray& iData) {
  const QByteArray body = iType + iData;
  return BigEndian(std::uint32_t(iData.size())) + body + BigEndian(Crc32(body));
}

// A PNG whose header claims a size and whose data is far too short for it.
QByteArray PngHeader(std::uint32_t iWidth, std::uint32_t iHeight) {
  // The literals hold zero bytes, so each one with such bytes needs its length spelled out or it
  // would stop at the first zero. Lengths and checksums of the chunks are right, so that a decoder
  // gets as far as the claimed size and does not stop at a damaged chunk.
  return QByteArray("\x89PNG\r\n\x1a\n", 8) +
         Chunk("IHDR", BigEndian(iWidth) + BigEndian(iHeight) + QByteArray("\x08\x06\x00\x00\x00", 5)) +
         Chunk("IDAT", QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) + Chunk("IEND", {});
}

// Takes the point in the widget's own coordinates and scales it to the pixels of the shot. On a
// screen with a ratio of 2, the point (50, 20) is read at pixel (100, 40); without the scaling the
// checks would hold at a ratio of 1 only.
QColor PixelOf(QWidget& iWidget, int iX, int iY) {
  const QPixmap shot = iWidget.grab();
  const double ratio = shot.devicePixelRatio();
  return shot.toImage().pixelColor(int(iX * ratio), int(iY * ratio));
}

// Takes the frame over and hands it back, so callers assign the result to the pointer they moved
// from. The frame object itself stays where it is, and both the view's reference and the callers'
// raw component pointers remain valid. Callers declare the frame before the view, which makes the
// view go first at the end of the scope.
std::unique_ptr<TFrame> Show(std::unique_ptr<TFrame> iFrame, std::unique_ptr<widgets::TWorksheetView>& oView,
                             bool iStudio, const QSize& iSize) {
  oView = std::make_unique<widgets::TWorksheetView>(*iFrame,
                                                    iStudio ? testkinds::Studio().Gui() : testkinds::Presenter().Gui());
  oView->resize(iSize);
  oView->show();
  // An unexposed window only gives a warning here; the test goes on and its own checks decide.
  if (!QTest::qWaitForWindowExposed(oView.get())) qWarning("view not exposed");
  return iFrame;
}

}  // namespace

void ContainerTest::gridInitAndCells() {
  auto f = testkinds::Studio().NewFrame();
  auto* grid = static_cast<TIntGrid*>(f->CreateComponent("TIntGrid", *f, "G"));
  // No columns is raised to 1, and 500 rows are cut to 100.
  grid->Init(0, 500, 0);
  QCOMPARE(grid->ColumnCount(), 1);
  QCOMPARE(grid->RowCount(), 100);
  // The fixed rows are part of the row count: 4 rows with 2 fixed give a50 and a100 and leave two
  // relative ones.
  grid->Init(3, 4, 2);
  QCOMPARE(Sizes(grid->Value("ColumnCollection").toList()), (QStringList{"p1", "p1", "p1"}));
  QCOMPARE(Sizes(grid->Value("RowCollection").toList()), (QStringList{"a50", "a100", "p1", "p1"}));
  QCOMPARE(grid->Value("Align").toString(), QString("alClient"));
  // The presenter's: one header row at most, and a light grey fill.
  auto p = testkinds::Presenter().NewFrame();
  auto* pg = static_cast<TIntGrid*>(p->CreateComponent("TIntGrid", *p, "G"));
  pg->Init(0, 250, 0);
  QCOMPARE(pg->ColumnCount(), 1);
  QCOMPARE(pg->RowCount(), 100);
  // Two fixed rows are asked for and one is made. The total of 3 still holds, so the other two are
  // relative.
  pg->Init(2, 3, 2);
  QCOMPARE(Sizes(pg->Value("RowCollection").toList()), (QStringList{"a50", "p1", "p1"}));
  // Colours are kept as signed 32-bit numbers with the alpha in the top byte, so an opaque colour
  // is negative: 0xFFD3D3D3 is -2894893. Without the inner cast the expected value would be the
  // positive 4292072403 and never match.
  QCOMPARE(pg->Value("Color").toLongLong(), qlonglong(std::int32_t(0xFFD3D3D3u)));
  // By the last size: the studio's Header and Filter each add a fixed row, the presenter's Header.
  THost host;
  host.Store.WriteInteger("Grid", "Last\\Columns", 2);
  host.Store.WriteInteger("Grid", "Last\\Rows", 3);
  host.Store.WriteBool("Grid", "Last\\Header", true);
  host.Store.WriteBool("Grid", "Last\\Filter", true);
  grid->Init(host);
  QCOMPARE(Sizes(grid->Value("RowCollection").toList()), (QStringList{"a50", "a100", "p1"}));
  // The presenter reads its keys without the "Last\" part, so both sets can stand in one store.
  // Rows is left out here and its default of 10 applies: one a50 from Header plus nine p1. Filter
  // adds nothing, although it is set.
  host.Store.WriteBool("Grid", "Header", true);
  host.Store.WriteBool("Grid", "Filter", true);
  host.Store.WriteInteger("Grid", "Columns", 4);
  pg->Init(host);
  QCOMPARE(pg->ColumnCount(), 4);
  QCOMPARE(Sizes(pg->Value("RowCollection").toList()), QStringList{"a50"} + QStringList(9, "p1"));

  // Cells: a spanning control covers each of its cells, once however often it is named.
  pg->Init(2, 2, 0);
  for (const char* name : {"A", "B", "C"}) p->CreateComponent("TIntLabel", *pg, name);
  // Three labels lie on the grid, yet it counts as empty: cells are taken by the items of
  // ControlCollection, not by the child components.
  QVERIFY(pg->IsEmpty());
  QCOMPARE(pg->EmptyCount(), 4);
  pg->SetValue("ControlCollection",
               QVariantList{QVariantMap{{"Control", "A"}, {"ColumnSpan", 2}},
                            QVariantMap{{"Control", "A"}, {"Column", 1}}, QVariantMap{{"Column", 1}, {"Row", 1}}});
  // A's first item covers (0, 0) and (1, 0), its second names (1, 0) again, and the third item has
  // no control and takes nothing. That leaves 4 - 2 = 2 cells.
  QCOMPARE(pg->EmptyCount(), 2);
  QVERIFY(!pg->IsEmpty());
  QRect cells;
  // The name is matched without regard to case. The rectangle is in cells, not pixels, and its
  // right and bottom cells belong to it, so this one is 2 wide and 1 high.
  QVERIFY(pg->FindControl("a", cells));
  QCOMPARE(cells, QRect(QPoint(0, 0), QPoint(1, 0)));
  // B exists as a component but has no item in the collection, while "Nothing" does not exist at
  // all; both are simply not found.
  QVERIFY(!pg->FindControl("B", cells));
  QVERIFY(!pg->FindControl("Nothing", cells));
  // Spans far past the grid and cells outside it count within the grid only.
  pg->SetValue("ControlCollection",
               QVariantList{QVariantMap{{"Control", "A"}, {"Row", 1}, {"ColumnSpan", 2000000000}, {"RowSpan", 99}},
                            QVariantMap{{"Control", "B"}, {"Column", -4}},
                            QVariantMap{{"Control", "C"}, {"Column", 9}, {"Row", 9}}});
  // A's huge spans are cut to the two cells of the lower row, and the items of B and C lie wholly
  // outside, so again 2 of the 4 cells are free.
  QCOMPARE(pg->EmptyCount(), 2);
  QCOMPARE(pg->Value("EmptyCount").toLongLong(), 2);
  // The grid's editor in design mode only.
  QVERIFY(pg->OpenEditor(host));
  host.Design = false;
  QVERIFY(!pg->OpenEditor(host));
  // A single entry shows that the call outside design mode did not reach the host.
  QCOMPARE(host.Editors, QStringList{"TEditorGridForm:G"});
}

void ContainerTest::gridDialog() {
  client::TIniStore store;
  // Both values lie outside the dialog's range of 1 to 20, one at each end.
  store.WriteInteger("Grid", "Last\\Columns", 0);
  store.WriteInteger("Grid", "Last\\Rows", 99);
  {
    // Remembered values out of range are brought into it; Cancel stores nothing.
    components::TDesignGridForm form(store);
    QCOMPARE(form.Choice().Columns, 1);
    QCOMPARE(form.Choice().Rows, 20);
    QCOMPARE(form.windowTitle(), QString("Grid: 1x20"));
    QVERIFY(!form.EditHeader->isChecked() && !form.EditFilter->isChecked());
    form.show();
    QTest::mouseClick(form.Cell(3, 2), Qt::LeftButton);
    form.ButtonCancel->click();
    QCOMPARE(form.result(), int(QDialog::Rejected));
    // The store still holds the 0 written above: neither the correction to 1 nor the click on 3 by
    // 2 has reached it.
    QCOMPARE(store.ReadInteger("Grid", "Last\\Columns", -1), 0);
  }
  components::TDesignGridForm form(store);
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  // 400 buttons 16 by 16 at 8 + 17 i, named by their 1-based column and row.
  QCOMPARE(form.findChildren<QToolButton*>(QRegularExpression("^ButtonCell_\\d+_\\d+$")).size(), 400);
  QToolButton* last = form.findChild<QToolButton*>("ButtonCell_20_20");
  // Cell() takes column and row counted from 1 and must find the same button as the object name
  // does.
  QVERIFY(last && last == form.Cell(20, 20));
  // The last cell starts at 8 + 17 * 19 = 331. A step of 17 for buttons of 16 leaves one pixel
  // between neighbours.
  QCOMPARE(last->geometry(), QRect(8 + 17 * 19, 8 + 17 * 19, 16, 16));
  QCOMPARE(form.Cell(1, 1)->geometry(), QRect(8, 8, 16, 16));
  // Positions outside 1 to 20 give a null pointer, so a caller with computed positions has to
  // check the result.
  QVERIFY(!form.Cell(0, 1) && !form.Cell(21, 1));
  QVERIFY(last->focusPolicy() == Qt::NoFocus);
  QTest::mouseClick(form.findChild<QToolButton*>("ButtonCell_3_2"), Qt::LeftButton);
  QCOMPARE(form.windowTitle(), QString("Grid: 3x2"));
  // A click marks the whole block from (1, 1) to the clicked cell, not that cell alone. The chosen
  // cells show a "+" and the others no text.
  QVERIFY(form.Cell(3, 2)->isChecked() && form.Cell(1, 1)->isChecked());
  QCOMPARE(form.Cell(3, 2)->text(), QString("+"));
  QVERIFY(!form.Cell(4, 2)->isChecked() && !form.Cell(3, 3)->isChecked());
  QCOMPARE(form.Cell(4, 2)->text(), QString());
  form.EditFilter->setChecked(true);
  LayoutTest::SaveShot(form, "studio-grid-dialog");
  form.ButtonOK->click();
  QCOMPARE(form.result(), int(QDialog::Accepted));
  // Header is off and Filter on, which makes one fixed row.
  QCOMPARE(form.Choice().Fixed(), 1);
  QCOMPARE(store.ReadInteger("Grid", "Last\\Columns", -1), 3);
  QCOMPARE(store.ReadInteger("Grid", "Last\\Rows", -1), 2);
  // The default passed to each ReadBool is the opposite of the value expected, so a key that was
  // never written would fail the check. The -1 for the integers above serves the same end.
  QVERIFY(!store.ReadBool("Grid", "Last\\Header", true) && store.ReadBool("Grid", "Last\\Filter", false));
  // The new grid follows the choice: only Filter gives a first row of 50, as Header alone does.
  THost host;
  // Hands the dialog's result to the host, so the grid is built from what OK really stored: 3
  // columns, 2 rows, Filter on.
  host.Store = store;
  auto f = testkinds::Studio().NewFrame();
  auto* grid = static_cast<TIntGrid*>(f->CreateComponent("TIntGrid", *f));
  grid->Init(host);
  QCOMPARE(Sizes(grid->Value("RowCollection").toList()), (QStringList{"a50", "p1"}));
  QCOMPARE(grid->ColumnCount(), 3);
  components::TGridChoice both;
  both.Header = both.Filter = true;
  QCOMPARE(both.Fixed(), 2);

  // The presenter's: its own keys, Header only.
  client::TIniStore app;
  app.WriteInteger("Grid", "Columns", 25);
  app.WriteBool("Grid", "Header", true);
  // The second argument selects the presenter's form, which has no filter box: EditFilter is null
  // there and must not be used.
  components::TDesignGridForm appForm(app, true);
  QVERIFY(!appForm.EditFilter && appForm.EditHeader->isChecked());
  // The stored 25 columns are brought down to 20, and the missing Rows key gives 10.
  QCOMPARE(appForm.windowTitle(), QString("Grid: 20x10"));
  QTest::mouseClick(appForm.Cell(2, 4), Qt::LeftButton);
  appForm.ButtonOKClick();
  QCOMPARE(appForm.Choice().Fixed(), 1);
  // Compares the whole store, which also proves that no Filter key and no "Last\" key was written.
  QCOMPARE(QString::fromStdString(app.Text()), QString("[Grid]\nColumns=2\nHeader=1\nRows=4\n"));
  LayoutTest::SaveShot(appForm, "presenter-grid-dialog");
}

void ContainerTest::labelHooks() {
  auto f = testkinds::Studio().NewFrame();
  // Puts the component "GridWorksheet" into the frame; the lookup below depends on it.
  testkinds::Studio().InitWorksheet(*f, 2, 2);
  TComponent* grid = f->FindComponent("GridWorksheet");
  THost host;
  TComponent* label = f->CreateComponent("TIntLabel", *grid);
  label->Init(host);
  QCOMPARE(label->Value("Caption").toString(), QString("Label"));
  QCOMPARE(label->Value("Font.Size").toLongLong(), 14);
  QCOMPARE(label->Value("Properties.Alignment.Horz").toString(), QString("taCenter"));
  QCOMPARE(label->Value("Properties.Alignment.Vert").toString(), QString("taVCenter"));
  QVERIFY(label->Value("Border").toBool() && label->Value("Transparent").toBool() && label->Value("WordWrap").toBool());
  // Border has no stored value of its own in the text: it is another way to set Style.BorderStyle,
  // and the written worksheet must hold that property and not Border.
  QVERIFY(label->SetValue("Border", false));
  QCOMPARE(label->Value("Style.BorderStyle").toString(), QString("ebsNone"));
  QVERIFY(label->SetValue("Border", true));
  const QString text = model::ComponentToText(*label);
  QVERIFY(text.contains("Style.BorderStyle = ebsSingle") && !text.contains("Border =") && !text.contains("IntOptions"));
  // After the drop: a blank text is refused with its message, the next one taken as one step.
  host.Recorder.Texts = {"  ", "Sales"};
  const int undo = f->UndoCount();
  label->AfterDrop(host, false);
  QCOMPARE(host.Recorder.Messages, QStringList{"Text is empty."});
  // The second entry ends in the two blanks just refused: the dialog asks again with the user's
  // last entry, not with the old caption.
  QCOMPARE(host.Recorder.Titles, (QStringList{"Caption/Caption/Label", "Caption/Caption/  "}));
  QCOMPARE(label->Value("Caption").toString(), QString("Sales"));
  // Two questions were asked, but only the accepted text counts as an undo step.
  QCOMPARE(f->UndoCount(), undo + 1);
  // Cancelled: unchanged; outside design mode a double click asks nothing.
  QVERIFY(label->DoubleClick(host));
  QCOMPARE(label->Value("Caption").toString(), QString("Sales"));
  host.Design = false;
  // Emptied so that the check below sees this double click alone.
  host.Recorder.Titles.clear();
  QVERIFY(!label->DoubleClick(host));
  QVERIFY(host.Recorder.Titles.isEmpty());

  // The presenter's label: white, its dialog titled "Text", the border width held in 0 .. 10.
  auto p = testkinds::Presenter().NewFrame();
  TComponent* pl = p->CreateComponent("TIntLabel", *p);
  host.Design = true;
  pl->Init(host);
  QCOMPARE(pl->Value("Text").toString(), QString("Label"));
  // -1 is 0xFFFFFFFF read as a signed number, which is opaque white.
  QCOMPARE(pl->Value("Color").toLongLong(), -1);
  QCOMPARE(pl->Value("TextSettings.HorzAlign").toString(), QString("Center"));
  host.Recorder.Texts = {"Welcome"};
  pl->AfterDrop(host, false);
  QCOMPARE(host.Recorder.Titles.last(), QString("Text/Text/Label"));
  QCOMPARE(pl->Value("Text").toString(), QString("Welcome"));
  // SetValue reports success for a width out of range: 12 is brought down to 10 and not refused,
  // and below -3 is brought up to 0 in the same way.
  QVERIFY(pl->SetValue("BorderWidth", 12.0));
  QCOMPARE(pl->Value("BorderWidth").toDouble(), 10.0);
  QVERIFY(pl->SetValue("BorderWidth", -3.0));
  QCOMPARE(pl->Value("BorderWidth").toDouble(), 0.0);
  // Its look: the fill beneath the text, the border in its colour around it.
  QVERIFY(pl->SetValue("Color", qlonglong(std::int32_t(0xFFFF0000u))));
  QVERIFY(pl->SetValue("BorderColor", qlonglong(std::int32_t(0xFF0000FFu))));
  QVERIFY(pl->SetValue("BorderWidth", 3.0));
  // With no text in the way, the middle of the label shows the plain fill.
  QVERIFY(pl->SetValue("Text", QString()));
  std::unique_ptr<widgets::TWorksheetView> view;
  p = Show(std::move(p), view, false, {100, 40});
  // A border of 3 in a view of 100 by 40 covers columns 0 to 2 and 97 to 99 and rows 0 to 2 and 37
  // to 39. The points (1, 1) and (98, 38) lie in it, and column 4 below lies just inside of it.
  QCOMPARE(PixelOf(*view, 1, 1), QColor(0, 0, 255));
  QCOMPARE(PixelOf(*view, 98, 38), QColor(0, 0, 255));
  QCOMPARE(PixelOf(*view, 50, 20), QColor(255, 0, 0));
  QCOMPARE(PixelOf(*view, 4, 20), QColor(255, 0, 0));
}

void ContainerTest::pageControlsMakeTheirPages() {
  THost host;
  // The grid made on each new page takes its size from these remembered values, as the check for 2
  // columns below shows.
  host.Store.WriteInteger("Grid", "Last\\Columns", 2);
  host.Store.WriteInteger("Grid", "Last\\Rows", 2);
  auto f = testkinds::Studio().NewFrame();
  testkinds::Studio().InitWorksheet(*f, 1, 1);
  TComponent* grid = f->FindComponent("GridWorksheet");
  auto* tabs = qobject_cast<components::TIntPageControl*>(f->CreateComponent("TIntPageControl", *grid));
  QVERIFY(tabs);
  // Init does more than set properties: it also makes the first page with a grid on it, and makes
  // that page the active one.
  tabs->Init(host);
  QCOMPARE(tabs->Name(), QString("PageControl"));
  QCOMPARE(tabs->Pages().size(), std::size_t(1));
  TComponent* first = tabs->Pages()[0];
  QCOMPARE(first->Name(), QString("Page"));
  QCOMPARE(first->Value("Caption").toString(), QString("New"));
  QCOMPARE(tabs->Value("ActivePage").toString(), QString("Page"));
  auto* firstGrid = qobject_cast<TIntGrid*>(first->Children().at(0));
  QVERIFY(firstGrid);
  QCOMPARE(firstGrid->Name(), QString("Grid"));
  QCOMPARE(firstGrid->ColumnCount(), 2);
  TComponent* second = tabs->CreatePage(host, "Second");
  // Names are made unique within the frame by a number: the second page becomes Page1 and its grid
  // Grid1, although the two grids lie on different pages.
  QCOMPARE(second->Name(), QString("Page1"));
  QCOMPARE(second->Children().at(0)->Name(), QString("Grid1"));
  // A page made by CreatePage becomes the active one at once.
  QCOMPARE(tabs->ActivePage(), second);
  // After the drop the first page's caption is asked for.
  host.Recorder.Texts = {"Sales"};
  tabs->AfterDrop(host, false);
  // The question is about the first page even though the second is active by now.
  QCOMPARE(first->Value("Caption").toString(), QString("Sales"));
  QCOMPARE(host.Recorder.Titles, QStringList{"Caption/Caption/New"});
  // The control's editor, also by a double click on a page; in design mode only.
  QVERIFY(tabs->DoubleClick(host));
  QVERIFY(second->DoubleClick(host));
  // The double click on the page opens the editor for the page control, so both entries name the
  // control.
  QCOMPARE(host.Editors, (QStringList{"TEditorPageControlForm:PageControl", "TEditorPageControlForm:PageControl"}));
  host.Design = false;
  QVERIFY(!second->DoubleClick(host));
  // The pages and their grids read back as they were written.
  const QString text = f->ToText();
  auto g = testkinds::Studio().NewFrame();
  // The name is set before reading, because the comparison covers the root line of the text too.
  g->SetName(f->Name());
  QVERIFY(g->FromText(text));
  QCOMPARE(g->ToText(), text);
  QVERIFY(text.contains("ActivePage = Page1"));

  // A page chosen in the view is the view's: nothing is modified, and an edit keeps it shown.
  TComponent* onFirst = f->CreateComponent("TIntLabel", *firstGrid, "OnFirst");
  // Clears the flag before the view exists, so that a change found later can only come from
  // showing the view or switching pages in it.
  f->SetModified(false);
  const int undo = f->UndoCount();
  std::unique_ptr<widgets::TWorksheetView> view;
  f = Show(std::move(f), view, true, {600, 400});
  auto* widget = view->findChild<QTabWidget*>("PageControl");
  QCOMPARE(widget->currentWidget()->objectName(), QString("Page1"));
  // With a view given, the page shown there decides; without one, the stored ActivePage does. Both
  // are Page1 at this point, so a label on the first page is not shown.
  QVERIFY(!components::IsOnShownPage(*onFirst, view.get()));
  QVERIFY(!components::IsOnShownPage(*onFirst));
  widget->setCurrentIndex(0);
  // After the switch only the view's answer changes. The stored ActivePage is still Page1, which
  // is why nothing is modified and no undo step is added.
  QVERIFY(components::IsOnShownPage(*onFirst, view.get()));
  QVERIFY(!f->Modified());
  QCOMPARE(f->UndoCount(), undo);
  QVERIFY(f->SetProperty(*onFirst, "Caption", "Shown"));
  // Brings the change into the view now; the widget is looked up again afterwards, so the test
  // does not rely on the old one having survived.
  view->Flush();
  widget = view->findChild<QTabWidget*>("PageControl");
  QCOMPARE(widget->currentWidget()->objectName(), QString("Page"));
  QCOMPARE(view->findChild<QLabel*>("OnFirst")->text(), QString("Shown"));
  // A new stored page wins over the one chosen before, which is forgotten then.
  QVERIFY(f->SetProperty(*tabs, "ActivePage", "Page"));
  view->Flush();
  QVERIFY(f->SetProperty(*tabs, "ActivePage", "Page1"));
  view->Flush();
  QCOMPARE(view->findChild<QTabWidget*>("PageControl")->currentWidget()->objectName(), QString("Page1"));

  // The presenter's tab control: tabs named Tab, Tab1 ..., the shown one by TabIndex.
  auto p = testkinds::Presenter().NewFrame();
  testkinds::Presenter().InitWorksheet(*p, 1, 1);
  host.Design = true;
  host.Recorder.Titles.clear();
  // The presenter's tab control is handled by the same C++ class as the studio's page control,
  // though its class name and its properties differ.
  auto* pt = qobject_cast<components::TIntPageControl*>(
      p->CreateComponent("TIntTabControl", *p->FindComponent("GridWorksheet")));
  pt->Init(host);
  QCOMPARE(pt->Name(), QString("TabControl"));
  QCOMPARE(pt->Pages().at(0)->Name(), QString("Tab"));
  QCOMPARE(pt->Pages().at(0)->Value("Text").toString(), QString("New"));
  QCOMPARE(pt->Value("TabIndex").toLongLong(), 0);
  pt->CreatePage(host, "Two");
  // TabIndex counts from 0, so the second tab, made active by its creation, is 1.
  QCOMPARE(pt->Value("TabIndex").toLongLong(), 1);
  QCOMPARE(pt->ActivePage()->Name(), QString("Tab1"));
  host.Recorder.Texts = {"One"};
  pt->AfterDrop(host, false);
  // The title follows the presenter's property name Text, while the label beside the field stays
  // Caption.
  QCOMPARE(host.Recorder.Titles, QStringList{"Text/Caption/New"});
  QVERIFY(pt->OpenEditor(host));
  QCOMPARE(host.Editors.last(), QString("TEditorTabControlForm:TabControl"));
  // The second tab is not empty although nothing was dropped on it, since CreatePage has put a
  // grid there.
  QVERIFY(!static_cast<components::TIntPage*>(pt->Pages().at(1))->IsEmpty());
}

void ContainerTest::dropsOntoContainers() {
  using model::TDropSource;
  // The studio: a page while it is empty, never a server file; the page control itself nothing.
  const model::TClassRegistry& s = testkinds::Studio().Registry();
  // A source consists of its kind, the class to be created or moved, and a text used for database
  // objects. Server files and database objects have no component class, hence their null pointers.
  const TDropSource palette{model::dkPalette, s.Find("TIntLabel"), {}};
  const TDropSource moved{model::dkComponent, s.Find("TIntLabel"), {}};
  const TDropSource file{model::dkServerFile, nullptr, {}};
  const TDropSource table{model::dkDatabaseObject, nullptr, "Table"};
  auto f = testkinds::Studio().NewFrame();
  TComponent* tabs = f->CreateComponent("TIntPageControl", *f);
  TComponent* page = f->CreateComponent("TIntPage", *tabs);
  QVERIFY(page->AcceptsDrop(palette) && page->AcceptsDrop(moved) && page->AcceptsDrop(table));
  QVERIFY(!page->AcceptsDrop(file));
  QVERIFY(!tabs->AcceptsDrop(palette) && !tabs->AcceptsDrop(moved));
  // One grid fills the page. From then on drops have to go to the grid, which also takes the
  // server file that the page refused.
  TComponent* grid = f->CreateComponent("TIntGrid", *page);
  QVERIFY(!page->AcceptsDrop(palette));
  QVERIFY(grid->AcceptsDrop(file) && grid->AcceptsDrop(palette) && grid->AcceptsDrop(moved));
  // The presenter: a tab control takes what its shown tab takes while that is empty; the filter
  // panel only while no worksheet component lies on it.
  const model::TClassRegistry& r = testkinds::Presenter().Registry();
  const TDropSource label{model::dkComponent, r.Find("TIntLabel"), {}};
  const TDropSource entry{model::dkPalette, r.Find("TIntLabel"), {}};
  auto p = testkinds::Presenter().NewFrame();
  TComponent* control = p->CreateComponent("TIntTabControl", *p);
  QVERIFY(!control->AcceptsDrop(entry));  // no tab yet
  TComponent* first = p->CreateComponent("TIntTab", *control);
  TComponent* second = p->CreateComponent("TIntTab", *control);
  p->CreateComponent("TIntGrid", *first);
  QVERIFY(!control->AcceptsDrop(entry));  // the first tab holds its grid
  // The answer follows the tab shown: tab 0 is full and tab 1 is empty, so switching alone turns
  // the refusal into acceptance.
  QVERIFY(control->SetValue("TabIndex", 1));
  QVERIFY(control->AcceptsDrop(entry) && control->AcceptsDrop(label));
  QVERIFY(!control->AcceptsDrop({model::dkServerFile, nullptr, {}}));
  QVERIFY(second->AcceptsDrop(label));
  auto* panel = qobject_cast<components::TIntPanel*>(p->CreateComponent("TIntPanel", *p));
  QVERIFY(panel->IsEmpty() && panel->AcceptsDrop(entry) && !panel->AcceptsDrop({model::dkServerFile, nullptr, {}}));
  // A single component on the panel is enough to make it refuse the next one.
  p->CreateComponent("TIntGrid", *panel);
  QVERIFY(!panel->IsEmpty() && !panel->AcceptsDrop(entry));
  THost host;
  panel->Init(host);
  QCOMPARE(panel->Value("Align").toString(), QString("alMostLeft"));
}

void ContainerTest::imagesBySizeMode() {
  using components::PictureRect;
  const QRect room(0, 0, 200, 100);
  struct TRow {
    components::TPictureMode Mode;
    QSize Size;
    QRect Expected;
  };
  // Fit scales by the smaller ratio: 40 by 40 in 200 by 100 gives min(5, 2.5) = 2.5, so 100 by
  // 100, centred at x = 50. Center never scales, so a width of 400 starts at (200 - 400) / 2 =
  // -100 and runs over both sides. Place centres a picture that fits and scales down a larger one:
  // 400 by 100 becomes 200 by 50 at y = 25. For Tile the result is the first tile only.
  for (const TRow& r : std::vector<TRow>{{components::pmOriginal, {40, 20}, {0, 0, 40, 20}},
                                         {components::pmCenter, {40, 20}, {80, 40, 40, 20}},
                                         {components::pmCenter, {400, 20}, {-100, 40, 400, 20}},
                                         {components::pmFit, {40, 40}, {50, 0, 100, 100}},
                                         {components::pmFit, {400, 100}, {0, 25, 200, 50}},
                                         {components::pmFitTopLeft, {40, 40}, {0, 0, 100, 100}},
                                         {components::pmPlace, {40, 20}, {80, 40, 40, 20}},
                                         {components::pmPlace, {400, 100}, {0, 25, 200, 50}},
                                         {components::pmPlaceTopLeft, {400, 100}, {0, 0, 200, 50}},
                                         {components::pmStretch, {40, 20}, {0, 0, 200, 100}},
                                         {components::pmTile, {40, 20}, {0, 0, 40, 20}}})
    QCOMPARE(PictureRect(r.Mode, r.Size, room), r.Expected);
  // A picture without a size gives an empty rectangle in place of a division by zero.
  QCOMPARE(PictureRect(components::pmFit, {}, room), QRect());

  // Each program's properties choose the mode; the view draws by it.
  const QByteArray red = Png({40, 20}, Qt::red);
  // Red is a point the picture must cover and NotRed one it must leave free. A NotRed of (-1, -1)
  // means the picture fills the view and there is no such point to check.
  struct TView {
    bool Studio;
    const char* Name;
    QVariantMap Values;
    components::TPictureMode Mode;
    QPoint Red, NotRed;
  };
  // All views are 200 by 200 and the picture is 40 by 20. Centred it covers x 80 to 119 and y 90
  // to 109. Fitted it is scaled by 5 to 200 by 100 and covers y 50 to 149, so (100, 20) lies above
  // it. Unscaled at the top left it ends before x = 40 and y = 20.
  const std::vector<TView> views{
      {true, "studio-centre", {}, components::pmPlace, {100, 100}, {10, 10}},
      {true,
       "studio-top-left",
       {{"Properties.Center", false}, {"Properties.Proportional", false}},
       components::pmOriginal,
       {5, 5},
       {100, 100}},
      {true,
       "studio-stretch",
       {{"Properties.Stretch", true}, {"Properties.Proportional", false}},
       components::pmStretch,
       {195, 195},
       {-1, -1}},
      {true, "studio-proportional", {{"Properties.Stretch", true}}, components::pmFit, {100, 100}, {100, 20}},
      {false, "presenter-fit", {}, components::pmFit, {100, 100}, {100, 20}},
      {false, "presenter-original", {{"WrapMode", "Original"}}, components::pmOriginal, {5, 5}, {100, 100}},
      {false, "presenter-center", {{"WrapMode", "Center"}}, components::pmCenter, {100, 100}, {10, 10}},
      {false, "presenter-stretch", {{"WrapMode", "Stretch"}}, components::pmStretch, {195, 195}, {-1, -1}},
      {false, "presenter-tile", {{"WrapMode", "Tile"}}, components::pmTile, {195, 195}, {-1, -1}},
      {false, "presenter-place", {{"WrapMode", "Place"}}, components::pmPlace, {100, 100}, {10, 10}},
  };
  for (const TView& v : views) {
    auto f = v.Studio ? testkinds::Studio().NewFrame() : testkinds::Presenter().NewFrame();
    TComponent* image = f->CreateComponent("TIntImage", *f, "Picture");
    QVERIFY(image->SetValue("Align", "alClient"));
    QVERIFY(image->SetValue("Picture", red));
    for (auto it = v.Values.begin(); it != v.Values.end(); ++it) QVERIFY(image->SetValue(it.key(), it.value()));
    // Checks the mode worked out from the properties before anything is drawn, which tells a wrong
    // choice of mode from a wrong drawing.
    QCOMPARE(components::PictureModeOf(*image), v.Mode);
    std::unique_ptr<widgets::TWorksheetView> view;
    f = Show(std::move(f), view, v.Studio, {200, 200});
    QVERIFY2(PixelOf(*view, v.Red.x(), v.Red.y()) == QColor(Qt::red), v.Name);
    if (v.NotRed.x() >= 0) QVERIFY2(PixelOf(*view, v.NotRed.x(), v.NotRed.y()) != QColor(Qt::red), v.Name);
    LayoutTest::SaveShot(*view, QString("image-") + v.Name);
  }
  // A new image: filling its place, the placeholder shown while it has no picture; its editor
  // in design mode only.
  auto f = testkinds::Studio().NewFrame();
  auto* image = f->CreateComponent("TIntImage", *f);
  THost host;
  image->Init(host);
  QCOMPARE(image->Value("Align").toString(), QString("alClient"));
  QVERIFY(image->Value("Border").toBool());
  // A new image has no picture bytes at all; the placeholder is drawn by the view and never stored
  // as a picture.
  QVERIFY(image->Value("Picture").toByteArray().isEmpty());
  QVERIFY(image->DoubleClick(host));
  host.Design = false;
  QVERIFY(!image->OpenEditor(host));
  QCOMPARE(host.Editors, QStringList{"TEditorImageForm:Image"});
  std::unique_ptr<widgets::TWorksheetView> view;
  f = Show(std::move(f), view, true, {128, 128});
  QCOMPARE(PixelOf(*view, 64, 64), QColor(0x80, 0x80, 0x80));  // the grey cross
  QCOMPARE(PixelOf(*view, 64, 30), PixelOf(*view, 64, 10));    // between its arms: the background
  LayoutTest::SaveShot(*view, "image-placeholder");
}

void ContainerTest::badPicturesShowThePlaceholder() {
  // One good picture serves twice: cut in half as a bad row, and whole at the end to show that the
  // decoder does accept it.
  QByteArray valid = Png({20, 10}, Qt::blue);
  struct TRow {
    const char* Name;
    QByteArray Bytes;
    const char* Message;  // the start of it
  };
  // The message depends on how far decoding gets: a wrong signature, a right signature with
  // unreadable content, or a size beyond the limit. The 8000 by 8000 picture passes the check of
  // its sides, but would need 256,000,000 bytes at four bytes a pixel and is refused when it is
  // read.
  const std::vector<TRow> rows{
      {"empty", {}, "The picture is no PNG picture."},
      {"another format", QByteArray("GIF89a\x01\x00\x01\x00", 10), "The picture is no PNG picture."},
      {"garbage after the signature", QByteArray("\x89PNG\r\n\x1a\nnot a png at all", 24),
       "The picture cannot be read"},
      {"cut short", valid.left(valid.size() / 2), "The picture cannot be read"},
      {"wider than any worksheet picture", PngHeader(100000, 100000),
       "The picture is too large (100000 by 100000 pixels)."},
      {"larger than the memory a picture may take", PngHeader(8000, 8000), "The picture cannot be read"},
  };
  for (const TRow& r : rows) {
    QImage image;
    QString error;
    QVERIFY2(!components::DecodePicture(r.Bytes, image, error), r.Name);
    QVERIFY2(error.startsWith(r.Message), qPrintable(QString(r.Name) + ": " + error));
    // A failed decode must leave the image null, so that a caller cannot go on to draw half a
    // picture.
    QVERIFY(image.isNull());
  }
  QImage image;
  QString error;
  QVERIFY(components::DecodePicture(valid, image, error));
  QCOMPARE(image.size(), QSize(20, 10));
  QVERIFY(error.isEmpty());

  // In a worksheet: the bytes load and are kept as they were; the view shows the placeholder
  // and says why.
  for (const TRow& r : rows) {
    // No bytes means an image that has no picture yet, which is a normal state and not a damaged
    // one.
    if (r.Bytes.isEmpty()) continue;
    auto f = testkinds::Presenter().NewFrame();
    TComponent* picture = f->CreateComponent("TIntImage", *f, "Bad");
    QVERIFY(picture->SetValue("Align", "alClient"));
    QVERIFY(picture->SetValue("Picture", r.Bytes));
    const QString text = f->ToText();
    auto g = testkinds::Presenter().NewFrame();
    g->SetName(f->Name());
    QVERIFY(g->FromText(text));
    // The bytes are kept unchanged even though they cannot be decoded, so opening and saving a
    // worksheet does not lose them.
    QCOMPARE(g->FindComponent("Bad")->Value("Picture").toByteArray(), r.Bytes);
    QCOMPARE(g->ToText(), text);
    std::unique_ptr<widgets::TWorksheetView> view;
    g = Show(std::move(g), view, false, {128, 128});
    QWidget* w = view->findChild<QWidget*>("Bad");
    // The decoder's message appears as the tooltip of the image's widget.
    QVERIFY2(w->toolTip().startsWith(r.Message), r.Name);
    QCOMPARE(PixelOf(*view, 64, 64), QColor(0x80, 0x80, 0x80));
  }
}

void ContainerTest::brokenCollectionsLoad() {
  // A grid of more columns and rows than anyone lays out, items that name no control, a
  // control named twice, values of the wrong kind and properties an item does not have.
  QString text = "object F: TIntFrame\r\n  object G: TIntGrid\r\n    Align = alClient\r\n    ColumnCollection = <";
  for (int c = 0; c < 1500; ++c) text += "\r\n      item\r\n        Value = 1.000000000000000000\r\n      end";
  text += ">\r\n    RowCollection = <";
  // The first row has a number for its style, a string for its value and a property that rows do
  // not have. The others have a negative height. None of this may make the reading fail.
  for (int r = 0; r < 1200; ++r)
    text +=
        r == 0
            ? "\r\n      item\r\n        SizeStyle = 5\r\n        Value = 'x'\r\n        Colour = 3\r\n      end"
            : "\r\n      item\r\n        SizeStyle = ssAbsolute\r\n        Value = -7.000000000000000000\r\n      end";
  // A starts in the last column, 1499, and spans 9 columns and 2147483647 rows, so both spans must
  // be cut to the grid. The other items name nil, a missing component, and A a second time at the
  // first cell.
  text +=
      ">\r\n    ControlCollection = <\r\n      item\r\n        Column = 1499\r\n        ColumnSpan = 9\r\n        "
      "Control = A\r\n"
      "        RowSpan = 2147483647\r\n      end\r\n      item\r\n        Control = nil\r\n      end\r\n      item\r\n"
      "        Column = 3\r\n        Control = Missing\r\n      end\r\n      item\r\n        Control = A\r\n      "
      "end>\r\n"
      "    object A: TIntLabel\r\n    end\r\n  end\r\nend\r\n";
  auto f = testkinds::Studio().NewFrame();
  QString error;
  QVERIFY2(f->FromText(text, &error), qPrintable(error));
  auto* grid = qobject_cast<TIntGrid*>(f->FindComponent("G"));
  QCOMPARE(grid->ColumnCount(), 1500);
  QCOMPARE(grid->RowCount(), 1200);
  // A takes 1 column by 1200 rows after the cut, which leaves 1,800,000 - 1200 = 1,798,800 cells.
  // Its second item, at (0, 0), takes no further cell.
  QCOMPARE(grid->EmptyCount(), 1500LL * 1200 - 1200);  // A's first item: the last column
  // Written once, it reads and writes the same again.
  const QString once = f->ToText();
  auto g = testkinds::Studio().NewFrame();
  g->SetName(f->Name());
  QVERIFY(g->FromText(once));
  QCOMPARE(g->ToText(), once);
  std::unique_ptr<widgets::TWorksheetView> view;
  f = Show(std::move(f), view, true, {1000, 600});
  auto* layout = designer::GridPanelLayoutOf(view->findChild<QWidget*>("G"));
  // The limit of 1000 belongs to the view's layout. The component keeps its 1500 columns and 1200
  // rows, so saving loses none of them.
  QCOMPARE(layout->ColumnCount(), 1000);
  QCOMPARE(layout->RowCount(), 1000);
  // A's column lies beyond the 1000 shown: it takes the first free cell.
  QCOMPARE(layout->CellsOf(view->findChild<QWidget*>("A")), (designer::TGridCell{0, 0, 1, 1}));
}

void ContainerTest::columnGroups() {
  using components::GroupCommandText;
  const model::TPropertyInfo groups = components::GroupsProperty();
  QCOMPARE(model::TypeNameOf(groups), QString("TIntGroupCollection"));
  QCOMPARE(groups.Item.size(), std::size_t(4));
  auto f = testkinds::Presenter().NewFrame();
  testkinds::Presenter().InitWorksheet(*f, 1, 1);
  TComponent* sender = f->FindComponent("GridWorksheet");
  TComponent* label = f->CreateComponent("TIntLabel", *sender, "NotAFilter");
  TComponent* filter = f->CreateComponent("TIntLabel", *sender, "RegionFilter");
  // Stands in for the filters' own query: it knows RegionFilter alone and gives an empty text for
  // every other component, which is how a component that is no filter is recognised.
  const components::TFilterQueryLine query = [&](const TComponent& c) {
    return &c == filter ? QString("[Region].[Europe]") : QString();
  };
  struct TRow {
    QVariantMap Item;
    QString Expected;
  };
  // An item's own Dimension and Item win over its Filter, as the third row shows. Tree is left out
  // of the path when it is not set. Each text that is not empty begins with a comma, so it can be
  // appended to a list as it is. Unknown names and empty items give nothing.
  for (const TRow& r : std::vector<TRow>{
           {{{"Dimension", "Region"}, {"Tree", "Areas"}, {"Item", "Europe"}}, ",[Region].[Areas].[Europe]"},
           {{{"Dimension", "Region"}, {"Item", "North"}}, ",[Region].[North]"},
           {{{"Dimension", "Region"}, {"Item", "North"}, {"Filter", "RegionFilter"}}, ",[Region].[North]"},
           {{{"Filter", "regionfilter"}}, ",[Region].[Europe]"},
           {{{"Filter", label->Name()}}, ""},
           {{{"Filter", "Nowhere"}}, ""},
           {{}, ""},
       })
    QCOMPARE(GroupCommandText(r.Item, sender, query), r.Expected);
  // A filter is looked up by name starting from the sender, so without a sender there is nothing
  // to find; the next line leaves out the query function, with the same empty result.
  QCOMPARE(GroupCommandText({{"Filter", "RegionFilter"}}, nullptr, query), QString());
  QCOMPARE(GroupCommandText({{"Filter", "RegionFilter"}}, sender), QString());
  QVariantList list{QVariantMap{{"Filter", "Sales"}}, QVariantMap{{"Item", "x"}}, QVariantMap{{"Filter", "SALES"}},
                    QVariantMap{{"Filter", " Sales"}}};
  QVERIFY(components::FindGroupFilter(list, "sales"));
  QVERIFY(!components::FindGroupFilter({}, "sales"));
  // Removes every item that names the filter, without regard to case: "Sales" and "SALES" both go,
  // while the item without a filter and the one with the leading blank stay.
  QVERIFY(components::DeleteGroupFilter(list, "Sales"));
  QCOMPARE(list.size(), 2);  // not the one with a blank before its name
  // Returns whether something was removed, so the second call gives false.
  QVERIFY(!components::DeleteGroupFilter(list, "Sales"));
}

void ContainerTest::goldenWorksheetsShowEveryContainer() {
  struct TRow {
    bool Studio;
    QString File;
    QStringList Classes;
  };
  const std::vector<TRow> rows{
      {true,
       ZELQ_SOURCE_DIR "/tests/data/worksheets/studio/Containers.txt",
       {"TIntGrid", "TIntPageControl", "TIntPage", "TIntLabel", "TIntImage"}},
      {false,
       ZELQ_SOURCE_DIR "/tests/data/worksheets/presenter/Containers.txt",
       {"TIntGrid", "TIntPanel", "TIntPanelSplitter", "TIntTabControl", "TIntTab", "TIntLabel", "TIntImage", "TIntLine",
        "TIntVertScrollBox"}},
  };
  for (const TRow& r : rows) {
    const QString text = ReadText(r.File);
    QVERIFY2(!text.isEmpty(), qPrintable(r.File));
    auto f = r.Studio ? testkinds::Studio().NewFrame() : testkinds::Presenter().NewFrame();
    // The frame gets the name from the file before reading, as the root line is part of the
    // comparison below.
    f->SetName(RootName(text));
    QString error;
    QVERIFY2(f->FromText(text, &error), qPrintable(r.File + ": " + error));
    // The files must be exactly what the program writes, down to the line ends. A change to the
    // written format therefore needs new golden files too.
    QCOMPARE(f->ToText(), text);
    QStringList classes;
    for (TComponent* c : f->Tree()) classes << c->ClassName();
    // Makes sure the file still contains each kind it is meant to cover; without this, a kind
    // dropped from the file would go unnoticed.
    for (const QString& c : r.Classes) QVERIFY2(classes.contains(c), qPrintable(r.File + ": " + c));
    // Directory and file name make the name of the shot: studio/Containers.txt gives
    // "studio-containers".
    const QString name = QFileInfo(r.File).dir().dirName().toLower() + "-" + QFileInfo(r.File).baseName().toLower();
    std::unique_ptr<widgets::TWorksheetView> view;
    f = Show(std::move(f), view, r.Studio, {1100, 700});
    // Every picture in it reads.
    for (QWidget* w : view->findChildren<QWidget*>())
      QVERIFY2(w->accessibleDescription().isEmpty(), qPrintable(w->objectName() + ": " + w->accessibleDescription()));
    LayoutTest::SaveShot(*view, name);
    // The same view is switched to design mode, and the shots of the single pages below are taken
    // in that mode too.
    view->SetDesignMode(true);
    LayoutTest::SaveShot(*view, name + "-design");
    for (auto* tabs : view->findChildren<QTabWidget*>())
      for (int i = 0; i < tabs->count(); ++i) {
        // Goes through the pages one by one, since a shot shows only the current page of each
        // control. The number in the name counts from 1, the index from 0.
        tabs->setCurrentIndex(i);
        LayoutTest::SaveShot(*view, name + "-" + tabs->objectName() + "-" + QString::number(i + 1));
      }
  }
}
