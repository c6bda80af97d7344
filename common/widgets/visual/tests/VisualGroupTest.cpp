// The canvas of a visual formula: the wiring rules, paste, grid alignment, the rubber band both
// ways, the mouse drawing a wire, the pixels of box colours, the formula lines of what is drawn,
// and a picture of a canvas for people to look at.
#include <zelq/client/TextHelpers.h>
#include <zelq/visual/VisualGroup.h>

#include <QDir>
#include <QJsonArray>
#include <QtTest>

using namespace zelq;
using namespace zelq::visual;

namespace {

const std::vector<client::TVisualItemCommand> kCatalogue = {{"Addition", "+", 2, "Operators"},
                                                            {"Field", "Field", 0, "Fields"},
                                                            {"Number", "Number", 0, "Values"},
                                                            {"If", "If", 3, "Logic"},
                                                            {"In", "In", 1, "Logic"}};

TVisualHost Host(bool* iGrid = nullptr, bool* iAlign = nullptr, QStringList* iAsked = nullptr, bool iAnswer = true) {
  TVisualHost h;
  h.FindCommand = [](std::string_view n) -> std::optional<client::TVisualItemCommand> {
    for (const auto& c : kCatalogue)
      if (client::UpperTrim(c.Name) == client::UpperTrim(n)) return c;
    return std::nullopt;
  };
  h.GridVisible = [iGrid] { return iGrid ? *iGrid : true; };
  h.AutomaticAlign = [iAlign] { return iAlign ? *iAlign : false; };
  h.Ask = [iAsked, iAnswer](const QString& q) {
    if (iAsked) *iAsked << q;
    return iAnswer;
  };
  return h;
}

TVisualItem* Add(TVisualGroup& g, const char* iKind, int iX, int iY) {
  TVisualItem* item = g.AddItem(*Host().FindCommand(iKind));
  item->setPos(iX, iY);
  return item;
}

// Each wire as "from>to@point" by the boxes' places in the order of objects.
QStringList Wires(const TVisualGroup& g) {
  QStringList out;
  auto index = [&](TVisualItem* i) {
    return int(std::find(g.Items().begin(), g.Items().end(), i) - g.Items().begin());
  };
  for (TVisualLink* l : g.Links())
    out << QString("%1>%2@%3").arg(index(l->From())).arg(index(l->To())).arg(l->ToPoint());
  out.sort();
  return out;
}

void Save(const QImage& iImage, const QString& iName) {
  const QString folder =
      qEnvironmentVariable("ZELQ_ARTIFACTS", QDir::tempPath() + "/zelq-test-artifacts") + "/scripting";
  QDir().mkpath(folder);
  QVERIFY(iImage.save(folder + "/" + iName + ".png"));
}

}  // namespace

class VisualGroupTest : public QObject {
  Q_OBJECT
private slots:
  void WiringRules();
  void PasteKeepsWiresAmongThePastedBoxes();
  void AlignToGrid();
  void BandSelectsBothWays();
  void MouseDrawsAWireAndMovesABox();
  void DropAndFormulaLines();
  void BoxColoursAndPicture();
  void PresenterWiresBandsAndConnectors();
  void PresenterPastesAndPixels();
};

void VisualGroupTest::WiringRules() {
  // Boxes 0 (+), 1 (+), 2 (Field); each case starts from no wires, then wires 2's output into
  // 0's first input, then draws (start, point, end, point).
  struct TCase {
    const char* Name;
    int Start, StartPoint, End, EndPoint;
    bool Made;
    QStringList Wires;
  };
  const std::vector<TCase> cases = {
      {"same box", 0, 10, 0, 1, false, {"2>0@1"}},
      {"input to input", 1, 1, 0, 3, false, {"2>0@1"}},
      {"output to output", 1, 10, 2, 10, false, {"2>0@1"}},
      {"no connector", 1, 10, 0, -1, false, {"2>0@1"}},
      {"new input", 1, 10, 0, 3, true, {"1>0@3", "2>0@1"}},
      {"drawn from the input end", 0, 3, 1, 10, true, {"1>0@3", "2>0@1"}},
      {"output moves its wire", 2, 10, 1, 1, true, {"2>1@1"}},
      {"input fed again is replaced", 1, 10, 0, 1, true, {"1>0@1"}},
      {"the same wire again removes it", 2, 10, 0, 1, false, {}},
  };
  for (const TCase& c : cases) {
    TVisualGroup g(Host());
    Add(g, "Addition", 0, 100);
    Add(g, "Addition", 200, 100);
    Add(g, "Field", 0, 0);
    QVERIFY(g.ConnectItems(g.Items()[2], 10, g.Items()[0], 1));
    QCOMPARE(g.ConnectItems(g.Items()[c.Start], c.StartPoint, g.Items()[c.End], c.EndPoint), c.Made);
    QVERIFY2(Wires(g) == c.Wires, c.Name);
  }
}

void VisualGroupTest::PasteKeepsWiresAmongThePastedBoxes() {
  TVisualGroup g(Host());
  TVisualItem* outside = Add(g, "Number", 300, 0);
  TVisualItem* field = Add(g, "Field", 0, 0);
  TVisualItem* plus = Add(g, "Addition", 0, 96);
  QVERIFY(g.ConnectItems(field, 10, plus, 1));
  QVERIFY(g.ConnectItems(outside, 10, plus, 3));
  const std::string oldPlus = plus->Data().Id;
  field->setSelected(true);
  plus->setSelected(true);
  g.DoDuplicate();
  // The copy stays in the clipboard: two boxes, as the lines of boxes without GROUP lines.
  QCOMPARE(std::count(TVisualGroup::Clipboard().begin(), TVisualGroup::Clipboard().end(), "ITEM=Field"), 1);
  QVERIFY(std::none_of(TVisualGroup::Clipboard().begin(), TVisualGroup::Clipboard().end(),
                       [](const std::string& l) { return l.starts_with("GROUP"); }));
  QCOMPARE(int(g.Items().size()), 5);
  QVERIFY(plus->Data().Id != oldPlus);  // the originals took new ids
  QCOMPARE(g.Items()[3]->pos(), QPointF(24, 24));
  QCOMPARE(g.Items()[4]->pos(), QPointF(24, 120));
  QVERIFY(g.Items()[3]->isSelected() && g.Items()[4]->isSelected() && !plus->isSelected());
  // The originals keep both wires; the copies are wired among themselves only.
  QCOMPARE(Wires(g), (QStringList{"0>2@3", "1>2@1", "3>4@1"}));
  // A kind the catalogue lacks is left out of a paste.
  TVisualGroup::Clipboard() = {"ITEM=Filter", "ITEMID={X}",  "ITEMX=0", "ITEMY=0", "ITEM=number",
                               "ITEMID={Y}",  "ITEMINPUT=2", "ITEMX=0", "ITEMY=0"};
  TVisualGroup other(Host());
  other.DoPaste();
  QCOMPARE(int(other.Items().size()), 1);
  QCOMPARE(other.Items()[0]->Data().Double, 2.0);
}

void VisualGroupTest::AlignToGrid() {
  TVisualGroup g(Host());
  Add(g, "Number", 36, 36);
  Add(g, "Number", 200, 60);
  Add(g, "Number", 400, 84);
  g.AlignToGrid(true);  // nothing selected: nothing moves
  QCOMPARE(g.Items()[0]->pos(), QPointF(36, 36));
  g.AlignToGrid(false);
  QCOMPARE(g.Items()[0]->pos(), QPointF(48, 48));
  QCOMPARE(g.Items()[1]->pos(), QPointF(192, 48));
  QCOMPARE(g.Items()[2]->pos(), QPointF(408, 96));
  // Two boxes onto one grid point end 24 apart both ways; negative places become 0.
  TVisualGroup h(Host());
  Add(h, "Number", 2, 2);
  Add(h, "Number", -5, 10);
  h.AlignToGrid(false);
  QCOMPARE(h.Items()[0]->pos(), QPointF(0, 0));
  QCOMPARE(h.Items()[1]->pos(), QPointF(24, 24));
  QCOMPARE(h.Items()[1]->Data().Left, 24);
}

void VisualGroupTest::BandSelectsBothWays() {
  TVisualGroup g(Host());
  Add(g, "Field", 0, 0);       // 0..120 × 0..48
  Add(g, "Field", 240, 0);     // far right
  Add(g, "Addition", 0, 144);  // below
  QVERIFY(g.ConnectItems(g.Items()[0], 10, g.Items()[2], 1));
  auto selected = [&] {
    QStringList s;
    for (std::size_t k = 0; k < g.Items().size(); ++k)
      if (g.Items()[k]->isSelected()) s << QString::number(k);
    for (TVisualLink* l : g.Links())
      if (l->isSelected()) s << "wire";
    return s;
  };
  g.SelectByRect(QRect(QPoint(130, 60), QPoint(100, 30)));  // bottom right to top left
  QCOMPARE(selected(), QStringList{"0"});
  g.SelectByRect(QRect(QPoint(100, 30), QPoint(130, 60)));
  QCOMPARE(selected(), QStringList{"0"});
  g.SelectByRect(QRect(120, 48, 10, 10));  // grazes the corner
  QCOMPARE(selected(), QStringList{"0"});
  g.SelectByRect(QRect(40, 80, 40, 20));  // crosses only the wire (60,48)–(30,144)
  QCOMPARE(selected(), QStringList{"wire"});
  g.SelectByRect(QRect(500, 500, 5, 5));
  QVERIFY(selected().isEmpty());
}

void VisualGroupTest::MouseDrawsAWireAndMovesABox() {
  bool align = true;
  TVisualGroup g(Host(nullptr, &align));
  g.resize(500, 400);
  g.show();
  QVERIFY(QTest::qWaitForWindowExposed(&g));
  TVisualItem* field = Add(g, "Field", 0, 0);
  TVisualItem* plus = Add(g, "Addition", 144, 144);
  QWidget* vp = g.viewport();
  // From the Field box's output (60, 46) to the left input of + (144 + 30, 150).
  QTest::mousePress(vp, Qt::LeftButton, {}, g.mapFromScene(QPointF(60, 46)));
  QTest::mouseMove(vp, g.mapFromScene(QPointF(120, 100)));
  QTest::mouseRelease(vp, Qt::LeftButton, {}, g.mapFromScene(QPointF(174, 150)));
  QCOMPARE(Wires(g), QStringList{"0>1@1"});
  QCOMPARE(plus->Data().Inputs.size(), 2u);
  QCOMPARE(g.OutputCount(), 1);
  // A release away from any connector makes nothing.
  QTest::mousePress(vp, Qt::LeftButton, {}, g.mapFromScene(QPointF(60, 46)));
  QTest::mouseRelease(vp, Qt::LeftButton, {}, g.mapFromScene(QPointF(300, 300)));
  QCOMPARE(Wires(g), QStringList{"0>1@1"});
  // A box dragged by its body lands on the grid.
  QTest::mousePress(vp, Qt::LeftButton, {}, g.mapFromScene(QPointF(200, 170)));
  QMouseEvent move(QEvent::MouseMove, g.mapFromScene(QPointF(240, 215)),
                   vp->mapToGlobal(g.mapFromScene(QPointF(240, 215))), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(vp, &move);
  QTest::mouseRelease(vp, Qt::LeftButton, {}, g.mapFromScene(QPointF(240, 215)));
  QCOMPARE(plus->pos(), QPointF(192, 192));
  QCOMPARE(field->pos(), QPointF(0, 0));
  // A band drawn by the mouse over empty space selects what it touches once released.
  QTest::mousePress(vp, Qt::LeftButton, {}, g.mapFromScene(QPointF(300, 10)));
  QMouseEvent band(QEvent::MouseMove, g.mapFromScene(QPointF(100, 40)),
                   vp->mapToGlobal(g.mapFromScene(QPointF(100, 40))), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(vp, &band);
  QTest::mouseRelease(vp, Qt::LeftButton, {}, g.mapFromScene(QPointF(100, 40)));
  QTRY_VERIFY(field->isSelected());
  QVERIFY(!plus->isSelected());
  // Clear asks.
  QStringList asked;
  TVisualGroup h(Host(nullptr, nullptr, &asked, false));
  Add(h, "Field", 0, 0)->setSelected(true);
  h.DoClear();
  QCOMPARE(asked, QStringList{"Delete item?"});
  QCOMPARE(int(h.Items().size()), 1);
}

void VisualGroupTest::DropAndFormulaLines() {
  bool align = true;
  TVisualGroup g(Host(nullptr, &align));
  g.resize(600, 400);
  g.SetField("Sales");
  g.Infos() = {"Price plus", "one"};
  int dialogs = 0;
  TVisualItem* f = g.DropRow("field", "Price", "Price", 0, QPoint(10, 10));
  QCOMPARE(f->pos(), QPointF(0, 0));  // centred on the point, then no further than 0
  QCOMPARE(f->Data().Field, std::string("Price"));
  TVisualItem* n = g.DropRow("command", "Number", "Number", 0, QPoint(300, 100));
  QCOMPARE(n->pos(), QPointF(240, 72));  // 240, 76 on the grid
  TVisualItem* p = g.DropRow("command", "Addition", "+", 2, QPoint(160, 250));
  QVERIFY(p->isSelected() && !n->isSelected());
  Q_UNUSED(dialogs);
  QVERIFY(g.ConnectItems(f, 10, p, 1));
  QVERIFY(g.ConnectItems(n, 10, p, 3));
  f->Data().Id = "{F}";
  n->Data().Id = "{N}";
  p->Data().Id = "{P}";
  n->Data().Double = 1.5;
  std::vector<std::string> lines;
  g.SaveVisual(lines);
  const std::vector<std::string> expected = {"GROUP=Sales",     "GROUPINFOS=Price plus<LineBreak>one",
                                             "ITEM=Field",      "ITEMID={F}",
                                             "ITEMINPUT=Price", "ITEMINPUT=",
                                             "ITEMX=0",         "ITEMY=0",
                                             "ITEM=Number",     "ITEMID={N}",
                                             "ITEMINPUT=1.5",   "ITEMX=240",
                                             "ITEMY=72",        "ITEM=Addition",
                                             "ITEMID={P}",      "ITEMINPUT={F}",
                                             "ITEMINPUT={N}",   "ITEMX=96",
                                             "ITEMY=216"};
  QCOMPARE(lines, expected);
  // The same lines drawn on another canvas give the same wires and lines.
  const auto calcs = client::ReadVisualLines(
      lines, [](std::string_view f) { return std::string(f); }, Host().FindCommand);
  TVisualGroup again(Host());
  again.LoadCalculation(calcs.at(0));
  QCOMPARE(Wires(again), (QStringList{"0>2@1", "1>2@3"}));
  std::vector<std::string> back;
  again.SaveVisual(back);
  QCOMPARE(back, expected);
  const QJsonObject shown = again.ShownData();
  QCOMPARE(shown["field"].toString(), QString("Sales"));
  QCOMPARE(shown["boxes"].toArray().size(), 3);
  QCOMPARE(shown["boxes"].toArray()[1].toObject()["text"].toString(), QString("Number:\r\n1.5"));
  QCOMPARE(shown["wires"].toArray()[0].toObject()["to"].toString(), QString("{P}"));
}

void VisualGroupTest::BoxColoursAndPicture() {
  TVisualGroup g(Host());
  g.resize(520, 320);
  g.SetField("Sales");
  g.show();
  QVERIFY(QTest::qWaitForWindowExposed(&g));
  TVisualItem* red = Add(g, "Field", 24, 24);
  red->Data().Field = "Price";
  red->Data().Color = client::mcRed;
  TVisualItem* plain = Add(g, "Number", 192, 24);
  plain->Data().Double = 1234.5;
  TVisualItem* plus = Add(g, "Addition", 96, 144);
  TVisualItem* blue = Add(g, "If", 288, 144);
  blue->Data().Color = client::mcBlue;
  QVERIFY(g.ConnectItems(red, 10, plus, 1));
  QVERIFY(g.ConnectItems(plain, 10, plus, 3));
  QVERIFY(g.ConnectItems(plus, 10, blue, 1));
  plus->setSelected(true);
  QTest::qWait(20);
  const QImage image = g.viewport()->grab().toImage();
  Save(image, "VisualGroup");
  auto at = [&](QPointF p) { return image.pixelColor(g.mapFromScene(p)); };
  QCOMPARE(at({30, 40}).rgb() & 0xFFFFFF, client::MainColorToRgb(client::mcRed));
  QCOMPARE(at({292, 184}).rgb() & 0xFFFFFF, client::MainColorToRgb(client::mcBlue));
  QCOMPARE(at({196, 40}), QApplication::palette().color(QPalette::Button));
  // The frame of a selected box is 3 pixels wide; of another box 1.
  QCOMPARE(at({98, 190}), QApplication::palette().color(QPalette::WindowText));
  QCOMPARE(at({194, 60}), QApplication::palette().color(QPalette::Button));
  // The output connector is filled.
  QCOMPARE(at({84, 70}), QApplication::palette().color(QPalette::WindowText));
}

namespace {
TVisualHost PresenterHost() {
  TVisualHost h = Host();
  h.Rules = &client::PresenterVisualRules();
  return h;
}
}  // namespace

// The presenter's rules on the same canvas: inputs at points 0 to 2, the output at 3, its
// narrower connectors, bands by eight points of a box and never a wire.
void VisualGroupTest::PresenterWiresBandsAndConnectors() {
  struct TWire {
    const char* Name;
    int Start, StartPoint, End, EndPoint;
    bool Made;
    QStringList Wires;
  };
  const std::vector<TWire> wires = {
      {"same box", 0, 3, 0, 0, false, {"2>0@0"}},
      {"input to input", 1, 0, 0, 2, false, {"2>0@0"}},
      {"output to output", 1, 3, 2, 3, false, {"2>0@0"}},
      {"new input", 1, 3, 0, 2, true, {"1>0@2", "2>0@0"}},
      {"drawn from the input end", 0, 2, 1, 3, true, {"1>0@2", "2>0@0"}},
      {"output moves its wire", 2, 3, 1, 0, true, {"2>1@0"}},
      {"input fed again is replaced", 1, 3, 0, 0, true, {"1>0@0"}},
      {"the same wire again removes it", 2, 3, 0, 0, false, {}},
  };
  for (const TWire& c : wires) {
    TVisualGroup g(PresenterHost());
    Add(g, "Addition", 0, 100);
    Add(g, "Addition", 200, 100);
    Add(g, "Field", 0, 0);
    QVERIFY(g.ConnectItems(g.Items()[2], 3, g.Items()[0], 0));
    QCOMPARE(g.ConnectItems(g.Items()[c.Start], c.StartPoint, g.Items()[c.End], c.EndPoint), c.Made);
    QVERIFY2(Wires(g) == c.Wires, c.Name);
  }

  // Connectors under a press, relative to the box: one input in the middle, two at the quarters,
  // the inputs of a larger box all at the right quarter; 12 below an input still hits, 13 not.
  struct THit {
    int Count, X, Y, Hit;
  };
  const std::vector<THit> hits = {{1, 60, 0, 1},  {1, 30, 5, -1},  {2, 30, 12, 0}, {2, 30, 13, -1}, {2, 16, -1, 0},
                                  {2, 44, 5, -1}, {2, 90, 5, 2},   {3, 60, 5, 1},  {4, 90, 5, 2},   {4, 30, 5, -1},
                                  {2, 60, 35, 3}, {2, 60, 34, -1}, {2, 46, 47, 3}, {2, 74, 47, -1}, {0, 60, 5, -1}};
  for (const THit& c : hits) {
    client::TVisualItem item;
    item.Init("Any", "Any", c.Count);
    QVERIFY2(item.HitIndex(c.X, c.Y, client::PresenterVisualRules()) == c.Hit,
             qPrintable(QString("%1 inputs at %2,%3").arg(c.Count).arg(c.X).arg(c.Y)));
  }
  const client::TVisualRect in = client::VisualConnectorDrawRect(0, client::PresenterVisualRules());
  const client::TVisualRect out = client::VisualConnectorDrawRect(3, client::PresenterVisualRules());
  QCOMPARE((QList<int>{in.Left, in.Top, in.Right, in.Bottom}), (QList<int>{22, -1, 38, 7}));
  QCOMPARE((QList<int>{out.Left, out.Top, out.Right, out.Bottom}), (QList<int>{52, 41, 68, 49}));

  // Bands: a box is picked when one of its corners or edge middles lies in the band (right and
  // bottom edges of the band excluded); a band inside a box picks nothing; wires never.
  struct TBand {
    const char* Name;
    QRect Band;
    QStringList Selected;
  };
  const std::vector<TBand> bands = {
      {"over the top middle", QRect(50, -10, 20, 20), {"0"}},
      {"bottom right to top left", QRect(QPoint(130, 60), QPoint(100, 30)), {"0"}},
      {"inside the box", QRect(20, 10, 40, 20), {}},
      {"right edge of the band on the corner", QRect(100, -10, 20, 20), {}},
      {"across the wire only", QRect(40, 80, 40, 20), {}},
      {"both boxes", QRect(-10, -10, 400, 100), {"0", "1"}},
  };
  for (const TBand& c : bands) {
    TVisualGroup g(PresenterHost());
    Add(g, "Field", 0, 0);
    Add(g, "Field", 240, 0);
    Add(g, "Addition", 0, 144);
    QVERIFY(g.ConnectItems(g.Items()[0], 3, g.Items()[2], 0));
    g.SelectByRect(c.Band);
    QStringList s;
    for (std::size_t k = 0; k < g.Items().size(); ++k)
      if (g.Items()[k]->isSelected()) s << QString::number(k);
    for (TVisualLink* l : g.Links())
      if (l->isSelected()) s << "wire";
    QVERIFY2(s == c.Selected, c.Name);
  }

  // The mouse: a press 12 below an input's point of the + box draws into that input.
  TVisualGroup g(PresenterHost());
  g.resize(500, 400);
  g.show();
  QVERIFY(QTest::qWaitForWindowExposed(&g));
  TVisualItem* field = Add(g, "Field", 0, 0);
  Add(g, "Addition", 144, 144);
  QWidget* vp = g.viewport();
  QTest::mousePress(vp, Qt::LeftButton, {}, g.mapFromScene(QPointF(144 + 90, 144 + 12)));
  QTest::mouseMove(vp, g.mapFromScene(QPointF(100, 100)));
  QTest::mouseRelease(vp, Qt::LeftButton, {}, g.mapFromScene(QPointF(60, 40)));
  QCOMPARE(Wires(g), QStringList{"0>1@2"});
  std::vector<std::string> lines;
  g.SaveVisual(lines);
  // Shift and a press toggle a box and move nothing; a third box pressed while two are selected
  // joins them, and all three move.
  TVisualItem* third = Add(g, "Field", 300, 0);
  auto press = [&](QPointF iAt, Qt::KeyboardModifiers iKeys = {}) {
    QTest::mousePress(vp, Qt::LeftButton, iKeys, g.mapFromScene(iAt));
  };
  auto moveTo = [&](QPointF iAt) {
    QMouseEvent move(QEvent::MouseMove, g.mapFromScene(iAt), vp->mapToGlobal(g.mapFromScene(iAt)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
  };
  g.scene()->clearSelection();
  press({30, 20}, Qt::ShiftModifier);
  moveTo({80, 80});
  QTest::mouseRelease(vp, Qt::LeftButton, Qt::ShiftModifier, g.mapFromScene(QPointF(80, 80)));
  QVERIFY(field->isSelected());
  QCOMPARE(field->pos(), QPointF(0, 0));
  press({144 + 60, 144 + 30}, Qt::ShiftModifier);
  QTest::mouseRelease(vp, Qt::LeftButton, Qt::ShiftModifier, g.mapFromScene(QPointF(144 + 60, 144 + 30)));
  QCOMPARE(g.SelectedItems().size(), 2);
  press({330, 20});
  moveTo({354, 44});
  QTest::mouseRelease(vp, Qt::LeftButton, {}, g.mapFromScene(QPointF(354, 44)));
  QCOMPARE(g.SelectedItems().size(), 3);
  QCOMPARE(third->pos(), QPointF(324, 24));
  QCOMPARE(field->pos(), QPointF(24, 24));
  // With one box selected, a press on another selects only that one.
  g.scene()->clearSelection();
  field->setSelected(true);
  press({354, 44});
  QTest::mouseRelease(vp, Qt::LeftButton, {}, g.mapFromScene(QPointF(354, 44)));
  QCOMPARE(g.SelectedItems(), QList<TVisualItem*>{third});

  // The right input is the box's second: its first stays unfed.
  QCOMPARE(QString::fromStdString(lines[lines.size() - 3]), QString::fromStdString("ITEMINPUT=" + field->Data().Id));
  QCOMPARE(QString::fromStdString(lines[lines.size() - 4]), QString("ITEMINPUT="));
}

// Pastes step 24 both ways until free; Number boxes show "#,##0.####"; the fills of the
// presenter's colours and of a plain box, with black frames and text.
void VisualGroupTest::PresenterPastesAndPixels() {
  TVisualGroup g(PresenterHost());
  TVisualItem* a = Add(g, "Field", 0, 0);
  TVisualItem* plus = Add(g, "Addition", 0, 96);
  QVERIFY(g.ConnectItems(a, 3, plus, 0));
  a->setSelected(true);
  plus->setSelected(true);
  g.DoCopy();
  g.DoPaste();
  g.DoPaste();
  QCOMPARE(int(g.Items().size()), 6);
  QCOMPARE(g.Items()[2]->pos(), QPointF(24, 24));
  QCOMPARE(g.Items()[4]->pos(), QPointF(48, 48));
  QCOMPARE(g.Items()[5]->pos(), QPointF(48, 144));
  QCOMPARE(Wires(g), (QStringList{"0>1@0", "2>3@0", "4>5@0"}));

  client::TVisualItem number;
  number.Init("Number", "Number", 0);
  number.AddInput("1234.56789");
  QCOMPARE(number.DisplayText(U'.', U',', client::PresenterVisualRules()), std::string("Number:\r\n1,234.5679"));
  QCOMPARE(number.DisplayText(), std::string("Number:\r\n1,234.56789"));

  struct TFill {
    client::TMainColor Color;
    QRgb Argb;
  };
  const std::vector<TFill> fills = {
      {client::mcDefault, 0xFFE1E1E1}, {client::mcBlue, 0xFF0078D4},   {client::mcGreen, 0xFF107C10},
      {client::mcMagenta, 0xFFB4009E}, {client::mcOrange, 0xFFD83B01}, {client::mcPurple, 0xFF5C2D91},
      {client::mcRed, 0xFFE81123},     {client::mcTeal, 0xFF008272},   {client::mcYellow, 0xFFDDA000}};
  TVisualGroup shown(PresenterHost());
  shown.resize(700, 420);
  shown.SetField("Margin");
  shown.show();
  QVERIFY(QTest::qWaitForWindowExposed(&shown));
  for (std::size_t k = 0; k < fills.size(); ++k) {
    TVisualItem* box = Add(shown, "Number", 24 + int(k % 4) * 144, 24 + int(k / 4) * 96);
    box->Data().Color = fills[k].Color;
    box->Data().Double = 1.5 * double(k);
  }
  QVERIFY(shown.ConnectItems(shown.Items()[0], 3, shown.AddItem(*Host().FindCommand("Addition")), 0));
  shown.Items().back()->setPos(312, 312);
  QTest::qWait(20);
  const QImage image = shown.viewport()->grab().toImage();
  Save(image, "PresenterVisualGroup");
  for (std::size_t k = 0; k < fills.size(); ++k) {
    const QPointF corner(24 + int(k % 4) * 144, 24 + int(k / 4) * 96);
    QCOMPARE(image.pixel(shown.mapFromScene(corner + QPointF(4, 30))), fills[k].Argb);
    QCOMPARE(image.pixel(shown.mapFromScene(corner + QPointF(0, 30))), 0xFF000000u);
  }
  // The grid lines are black, every 24 pixels from the content's origin.
  QCOMPARE(image.pixel(shown.mapFromScene(QPointF(600, 408))), 0xFF000000u);
}

QTEST_MAIN(VisualGroupTest)
#include "VisualGroupTest.moc"
