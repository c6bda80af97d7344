/*
 * Tests the filters of the studio and the presenter without a database server: a scripted server
 * gives prepared replies and keeps the requests it was sent. A selection enters a filter through
 * SetItems or the OK of a dialog, is kept as lines, and leaves again as query lines, button text,
 * settings or the selection of a twin on another worksheet. The helpers build worksheets and
 * filters, count notices and say which worksheets are open. Many tests run the same steps for both
 * programs, and where these differ the expected value is chosen by a flag. The language, the
 * locale and the open worksheets are global state, so whatever a test changes there has to be put
 * back.
 */
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>

#include "ScriptedServer.h"
#include "ShownTexts.h"
#include "zelq/data/WorksheetStore.h"
#include "zelq/filters/FilterFaces.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Filter.h"
#include "zelq/model/FilterKinds.h"
#include "zelq/model/Language.h"
#include "zelq/model/TableFilterPanel.h"
#include "zelq/presenter/DesktopFilterForms.h"
#include "zelq/presenter/DesktopItemFilterForm.h"
#include "zelq/presenter/DesktopSettingsForms.h"
#include "zelq/presenter/PresenterKinds.h"
#include "zelq/studio/FilterInfo.h"
#include "zelq/studio/StudioClasses.h"
#include "zelq/studio/StudioKinds.h"
#include "zelq/studio/WinAttributesFilterForm.h"
#include "zelq/studio/WinFieldFilterForm.h"
#include "zelq/studio/WinItemFilterForm.h"
#include "zelq/studio/WinItemsFilterForm.h"
#include "zelq/studio/WinTreeFilterForm.h"
#include "zelq/widgets/UiTestDriver.h"

using namespace zelq;
using filters::test::ItemsTable;
using filters::test::TreeTable;
using filters::test::TScriptedServer;
using filters::test::TScriptedTable;
using model::TFilterComponent;
using model::TFrame;

namespace {

// Makes an empty worksheet of the studio or the presenter. Without iName it keeps the name it was
// made with. Tests that compare ToText() of a copy with the original pass the original's name,
// since the name is part of what they compare.
std::unique_ptr<TFrame> NewSheet(bool iStudio, const QString& iName = {}) {
  auto frame = iStudio ? studio::NewStudioFrame() : presenter::NewPresenterFrame();
  if (!iName.isEmpty()) frame->SetName(iName);
  return frame;
}

// Makes a filter and sets its Reference. The result is null when the class cannot be made or is
// not a T, so a test that asks for the wrong kind can notice it before it uses the filter.
template <class T = TFilterComponent>
T* AddFilter(TFrame& iFrame, const char* iClass, const QString& iName, const QString& iReference,
             model::TComponent* iParent = nullptr) {
  auto* c = qobject_cast<T*>(iFrame.CreateComponent(iClass, iParent ? *iParent : iFrame, iName));
  if (!c) return nullptr;
  c->SetValue("Reference", iReference);
  return c;
}

// One argument is one entry, whatever it contains: Lines({"North, South=Both"}) has a single
// entry, since nothing is split at the comma.
QStringList Lines(std::initializer_list<const char*> iLines) {
  QStringList l;
  for (const char* s : iLines) l << s;
  return l;
}

// Requests are kept as std::string. As a QStringList they can be compared with Lines(...), and
// QCOMPARE then names the first entry that differs.
QStringList ToQ(const std::vector<std::string>& iLines) {
  QStringList l;
  for (const std::string& s : iLines) l << QString::fromStdString(s);
  return l;
}

// Reads in binary mode so that line ends count in the comparison with a golden file. A file that
// cannot be opened gives an empty text.
std::string ReadText(const QString& iFile) {
  std::ifstream in(iFile.toStdString(), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A run with QT_SCALE_FACTOR set, whatever its value, writes to a folder of its own, so that its
// pictures do not replace those of the normal run.
QString ShotFolder() {
  const QString dir = QString(ZELQ_SCREENSHOTS) + (qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? "/x2" : "");
  QDir().mkpath(dir);
  return dir;
}

// Saves a picture of the widget. It is shown and its events are handled first, because layout and
// painting are not finished before that. Nothing compares the picture or checks that it was saved,
// so Shot cannot fail a test. The widget stays shown afterwards.
void Shot(QWidget& iWidget, const QString& iName) {
  iWidget.show();
  QApplication::processEvents();
  iWidget.grab().save(ShotFolder() + "/" + iName + ".png");
}

// Counts the notices a worksheet gets, by kind and sender.
class TNoticeCounter : public QObject, public model::IMessengerReceiver {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IMessengerReceiver)
public:
  using QObject::QObject;
  // One entry for each notice whose sender is a component: the number of the kind, a colon and the
  // component's name.
  QStringList Seen;
  // The tests make the counter a child of the worksheet it listens to, which also frees it
  // together with the worksheet. Notices from other senders are left out, since they have no
  // component name.
  void Messenger(const model::TMessenger& iNotice) override {
    if (auto* c = qobject_cast<model::TComponent*>(iNotice.Sender))
      Seen << QString::number(int(iNotice.Kind)) + ":" + c->Name();
  }
  // The colon belongs to the text searched for: without it, kind 1 would also count the entries of
  // kind 12.
  int Count(model::TMessengerKind iKind) const {
    int n = 0;
    for (const QString& s : Seen) n += s.startsWith(QString::number(int(iKind)) + ":") ? 1 : 0;
    return n;
  }
};

// The open worksheets the notices and twins reach.
struct TOpenSheets {
  // Not owned. The list is read anew whenever the targets are asked for, so a test may add or
  // replace worksheets while the object lives.
  std::vector<TFrame*> Frames;
  explicit TOpenSheets(std::vector<TFrame*> iFrames, bool iExact) : Frames(std::move(iFrames)) {
    // The second function keeps a pointer to this object, so the object must stay where it was
    // built. The first one reports that there is no further receiver.
    model::SetMessengerTargets({[] { return static_cast<QObject*>(nullptr); },
                                [this] {
                                  std::vector<QObject*> list;
                                  for (TFrame* f : Frames) list.push_back(f);
                                  return list;
                                },
                                iExact});
  }
  // Takes the functions out again, because they would point to an object that is gone.
  ~TOpenSheets() { model::SetMessengerTargets({}); }
};

}  // namespace

// QtTest calls the private slots in their order. A slot whose name ends in _data fills a table,
// and the slot with the same name without that ending then runs once for each row.
class FiltersTest : public QObject {
  Q_OBJECT

private slots:
  // With the C locale numbers are written alike on any machine, so that 1000.5 does not turn into
  // 1000,5 in the expected texts.
  void initTestCase() { QLocale::setDefault(QLocale::c()); }
  // Dialogs that closed free themselves on the next turn.
  void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  // A face's description that needs more lines than the face has shows whole lines, the last
  // ending in an ellipsis; one that fits keeps every word.
  void faceDescriptionsFitTheirLines() {
    // The width is measured with the font in use instead of being a fixed number, so the test
    // holds for any font: two thirds of the whole text is too narrow for one line and enough for
    // two.
    const QFont font = QApplication::font();
    const QFontMetrics metrics(font);
    const QString day = "2027-01-02 (2 Jan 2027)";
    const int width = metrics.horizontalAdvance(day) * 2 / 3;
    // Three lines are allowed and two are needed. Joined by a blank they give the text again, so
    // nothing was lost at the break.
    const QStringList wrapped = filters::FittedLines(font, day, width, 3);
    QCOMPARE(wrapped.size(), 2);
    QCOMPARE(wrapped.join(' '), day);
    // With one line allowed, the rest is cut off. Without its last character, the ellipsis, the
    // line has to be a beginning of the text, and even with the ellipsis it must not be wider than
    // asked for.
    const QStringList cut = filters::FittedLines(font, day, width, 1);
    QCOMPARE(cut.size(), 1);
    QVERIFY2(cut[0].endsWith(QChar(0x2026)) && day.startsWith(cut[0].chopped(1)), qPrintable(cut[0]));
    for (const QString& line : wrapped + cut) QVERIFY2(metrics.horizontalAdvance(line) <= width, qPrintable(line));
    // Line breaks of the selection stay breaks.
    QCOMPARE(filters::FittedLines(font, "Germany\nFrance", 400, 3), QStringList({"Germany", "France"}));
  }

  // ---- what a selection adds ----

  void selectionsGiveTheirExactLines_data() {
    // The values of a row follow the order of these columns: program, class, reference and items
    // go in; the query lines, the single query line, the input lines and the button text have to
    // come out.
    QTest::addColumn<bool>("studio");
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("queryLine");
    QTest::addColumn<QStringList>("input");
    QTest::addColumn<QString>("shown");
    for (bool studio : {true, false}) {
      const char* p = studio ? "studio " : "presenter ";
      // The presenter's button names the dimension on a line of its own above the selection, the
      // studio's does not.
      const QString header = studio ? "" : "Region:\r\n";
      // North is given before East, but an items filter sorts its lines, so East comes first in
      // the query and in the text. The captions after the equals sign do not reach the query.
      QTest::newRow(QByteArray(p) + "items sorted, one line each")
          << studio << "TIntItemsFilter"
          << "Region" << Lines({"North=Norden", "East=Osten"})
          << Lines({"FILTER=[Region].[East]", "FILTER=[Region].[North]"}) << "[Region].[East],[Region].[North]"
          << QStringList() << header + "East\r\nNorth";
      // The item's name contains a comma, and the brackets keep it in one piece. Since exactly one
      // item is selected, a value typed into the worksheet can belong to that item alone, so there
      // is an ITEM line as well.
      QTest::newRow(QByteArray(p) + "one item pins value input")
          << studio << "TIntItemsFilter"
          << "Region" << Lines({"North, South=Both"}) << Lines({"FILTER=[Region].[North, South]"})
          << "[Region].[North, South]" << Lines({"ITEM=[Region].[North, South]"}) << header + "North, South";
      // An empty selection means no restriction: no query line, and the text (All).
      QTest::newRow(QByteArray(p) + "nothing selected adds nothing")
          << studio << "TIntItemsFilter"
          << "Region" << QStringList() << QStringList() << "" << QStringList() << header + "(All)";
      // A tree filter keeps the order of picking. A sum needs the name of its tree and becomes
      // FILTERTREE, while an item is found by dimension and name and becomes a plain FILTER. The
      // prefix is read in any case, as "item:" shows.
      QTest::newRow(QByteArray(p) + "tree: a sum and an item in the picked order")
          << studio << "TIntTreeFilter"
          << "Region=Areas" << Lines({"Sum:Europe=Europa", "item:Spain=Spanien"})
          << Lines({"FILTERTREE=[Region].[Areas].[Europe]", "FILTER=[Region].[Spain]"})
          << "[Region].[Areas].[Europe],[Region].[Spain]" << QStringList() << header + "Europe\r\nSpain";
      // One item pins the value input here too, just as in an items filter.
      QTest::newRow(QByteArray(p) + "tree: one item entry")
          << studio << "TIntTreeFilter"
          << "Region=Areas" << Lines({"ITEM:Spain=Spanien"}) << Lines({"FILTER=[Region].[Spain]"}) << "[Region].[Spain]"
          << Lines({"ITEM=[Region].[Spain]"}) << header + "Spain";
      // A sum stands for several items, so even when it is the single entry there is no ITEM line
      // for it.
      QTest::newRow(QByteArray(p) + "tree: one sum pins nothing")
          << studio << "TIntTreeFilter"
          << "Region=Areas" << Lines({"SUM:World="}) << Lines({"FILTERTREE=[Region].[Areas].[World]"})
          << "[Region].[Areas].[World]" << QStringList() << header + "World";
      // The values of an attribute are split at commas, except inside brackets: "Red,[Dark, Blue]"
      // gives the two values Red and Dark, Blue. Size has no value, so it appears in the text but
      // adds nothing to the query.
      QTest::newRow(QByteArray(p) + "attributes: two values, a bracketed comma kept")
          << studio << "TIntAttributesFilter"
          << "Product" << Lines({"Colour=Red,[Dark, Blue]", "Size="})
          << Lines({"FILTERATTRIBUTE=[Product].[Colour].[Red]", "FILTERATTRIBUTE=[Product].[Colour].[Dark, Blue]"})
          << "[Product].[Colour].[Red],[Product].[Colour].[Dark, Blue]" << QStringList()
          << (studio ? "" : "Product:\r\n") + QString("Colour=Red,[Dark, Blue]\r\nSize=");
      // For a field filter the two programs word the text differently: the studio puts a colon
      // after the operator, the presenter puts the field's name above and a blank after the
      // operator.
      QTest::newRow(QByteArray(p) + "field: a number condition")
          << studio << "TIntFieldFilter"
          << "Amount" << Lines({"GreaterEqual=1000.5"}) << Lines({"FILTERFIELD=[Amount].[GreaterEqual].[1000.5]"})
          << "[Amount].[GreaterEqual].[1000.5]" << QStringList()
          << (studio ? "Greater or equal: 1000.5" : "Amount:\r\nGreater or equal 1000.5");
      QTest::newRow(QByteArray(p) + "field: none") << studio << "TIntFieldFilter"
                                                   << "Amount" << QStringList() << QStringList() << "" << QStringList()
                                                   << (studio ? "(All)" : "Amount:\r\n(All)");
    }
  }

  // Checks one row through each way out of a filter, and at last through AddFilters, which is how
  // a data component gets the lines.
  void selectionsGiveTheirExactLines() {
    QFETCH(bool, studio);
    QFETCH(QString, cls);
    QFETCH(QString, reference);
    QFETCH(QStringList, items);
    QFETCH(QStringList, lines);
    QFETCH(QString, queryLine);
    QFETCH(QStringList, input);
    QFETCH(QString, shown);
    auto frame = NewSheet(studio);
    TFilterComponent* f = AddFilter(*frame, cls.toUtf8(), "Filter", reference);
    QVERIFY(f);
    f->SetItems(items);
    QCOMPARE(f->Query(), lines);
    QCOMPARE(f->QueryLine(), queryLine);
    QCOMPARE(f->InputQuery(), input);
    QCOMPARE(f->ButtonText(), shown);
    QString text;
    // ItemsText reports whether there is a selection at all. With true as its first argument the
    // text begins with the dimension, which is the part of the reference before the equals sign:
    // "Region" for "Region=Areas".
    QCOMPARE(f->ItemsText(true, text), !items.isEmpty());
    if (!items.isEmpty()) QVERIFY2(text.startsWith(reference.section('=', 0, 0) + ": "), qPrintable(text));
    // The lines reach a data component's request through its Filters.
    std::vector<std::string> request{"CONSOLIDATE RECORDS"};
    QVERIFY(model::AddFilters(frame.get(), {"Filter"}, request));
    // The request already held its command, and the filter's lines have to be appended behind it.
    // mid(1) leaves the command out of the comparison.
    QCOMPARE(ToQ(request).mid(1), lines);
  }

  void shownTextsAreCappedAndRunsOfDaysShort() {
    for (bool studio : {true, false}) {
      auto frame = NewSheet(studio);
      auto* f = AddFilter<model::TItemsFilter>(*frame, "TIntItemsFilter", "Filter", "Region");
      // The numbers are padded to two digits, I00 to I59, so that sorting by text leaves them in
      // counting order.
      QStringList sixty;
      for (int i = 0; i < 60; ++i) sixty << QString("I%1=C").arg(i, 2, 10, QChar('0'));
      f->SetItems(sixty);
      const QString button = f->ButtonText();
      // The button shows 50 of the 60 items. Between them are 49 line breaks, and the presenter
      // has one more behind the name of the dimension.
      QCOMPARE(button.count("\r\n"), studio ? 49 : 50);
      QVERIFY2(button.endsWith("I49..."), qPrintable(button.right(20)));
      QString text;
      // The text in one line stops sooner, after 25 items, I00 to I24, with 24 commas between
      // them.
      QVERIFY(f->ItemsText(false, text));
      QCOMPARE(text.count(", "), 24);
      QVERIFY(text.endsWith("I24..."));
      // Horizontal: one line.
      QVERIFY(frame->SetProperty(*f, "Orientation", "foHorizontal"));
      // Horizontally the items are joined by commas. The studio's text then has no line break
      // left, while the presenter's may keep the one below the dimension.
      QVERIFY(!f->ButtonText().contains("\r\n") || !studio);
      QVERIFY(f->ButtonText().contains("I00, I01"));
      // A run of three days or more is one range; two days and a gap are listed.
      QVERIFY(frame->SetProperty(*f, "Day", true));
      // The three days follow each other without a gap, so the first and the last are shown with
      // two dots between them. The captions given here do not show in it.
      f->SetItems(Lines({"2024-01-01=1.1.2024", "2024-01-02=2.1.2024", "2024-01-03=3.1.2024"}));
      QVERIFY(f->ButtonText().endsWith("2024-01-01 .. 2024-01-03"));
      QVERIFY(f->ItemsText(true, text));
      QCOMPARE(text, QString("Region: 2024-01-01 .. 2024-01-03"));
      // Only the first two of these days are neighbours, which is too short for a range, so all
      // three are listed.
      f->SetItems(Lines({"2024-01-01", "2024-01-02", "2024-01-04"}));
      QVERIFY(f->ButtonText().endsWith("2024-01-01, 2024-01-02, 2024-01-04"));
      f->SetItems(Lines({"2024-01-01", "2024-01-02"}));
      QVERIFY(f->ButtonText().endsWith("2024-01-01, 2024-01-02"));
      // Formats and captions.
      QVERIFY(frame->SetProperty(*f, "Format", "ffNameCaption"));
      // This format shows the name and then the caption in parentheses. The caption "fr France"
      // already begins with the name FR, compared in any case, so it stands alone instead of
      // repeating it.
      f->SetItems(Lines({"DE=Germany", "FR=fr France"}));
      QVERIFY2(f->ButtonText().endsWith("DE (Germany), fr France"), qPrintable(f->ButtonText()));
    }
  }

  // No time is measured; the test shows that ten thousand items can be handled and that the cap
  // applies. The numbers have five digits, so the fiftieth item in sorted order is Item00049.
  void aThousandsOfItemsButtonTextIsQuick() {
    auto frame = NewSheet(false);
    auto* f = AddFilter<model::TItemsFilter>(*frame, "TIntItemsFilter", "Filter", "Region");
    QStringList many;
    for (int i = 0; i < 10000; ++i) many << QString("Item%1=").arg(i, 5, 10, QChar('0'));
    f->SetItems(many);
    // The selection itself is kept in full. The cap belongs to the shown text.
    QCOMPARE(f->Lines().size(), 10000);
    QVERIFY(f->ButtonText().endsWith("Item00049..."));
  }

  // A setter may change more than its own value, such as the selection or the caption, and may
  // send a notice. Before a setter is checked for notices the counter is emptied, so that those of
  // earlier steps do not count.
  void settersWithEffects() {
    for (bool studio : {true, false}) {
      auto frame = NewSheet(studio);
      auto* counter = new TNoticeCounter(frame.get());
      auto* f = AddFilter<model::TItemsFilter>(*frame, "TIntItemsFilter", "Filter", "Region");
      f->SetItems(Lines({"A=1", "B=2", "C=3"}));
      // MultiSelect off keeps the first line and announces the change.
      counter->Seen.clear();
      QVERIFY(frame->SetProperty(*f, "MultiSelect", false));
      QCOMPARE(f->Lines(), Lines({"A=1"}));
      // At least one notice is asked for here, while the changes of Reference and FilterKind below
      // have to send exactly one.
      QVERIFY(counter->Count(model::mkFilterEdit) >= 1);
      // A Reference that differs only by blanks changes nothing and says nothing.
      counter->Seen.clear();
      frame->SetProperty(*f, "Reference", " Region ");
      QCOMPARE(f->Reference(), QString("Region"));
      QVERIFY(counter->Seen.isEmpty());
      // Another dimension empties the selection and takes the caption.
      QVERIFY(frame->SetProperty(*f, "Reference", "Product"));
      // The old items belong to the old dimension and would mean nothing in the new one, so the
      // selection has to go. The caption follows the new reference.
      QVERIFY(f->Lines().isEmpty());
      QCOMPARE(f->Value("Caption").toString(), QString("Product"));
      QCOMPARE(counter->Count(model::mkFilterEdit), 1);
      // The tree filter's level is kept within 0 ... 10.
      auto* t = AddFilter(*frame, "TIntTreeFilter", "Tree", "Region=Areas");
      // Values outside the range are accepted and moved to the nearest end, 15 to 10 and -3 to 0,
      // so SetProperty still reports success.
      QVERIFY(frame->SetProperty(*t, "Level", 15));
      QCOMPARE(t->Value("Level").toLongLong(), 10);
      QVERIFY(frame->SetProperty(*t, "Level", -3));
      QCOMPARE(t->Value("Level").toLongLong(), 0);
      // The caption is the dimension alone: "Region" from "Region=Areas".
      QCOMPARE(t->Value("Caption").toString(), QString("Region"));
      // A field filter's kind announces itself and keeps its text.
      auto* field = AddFilter(*frame, "TIntFieldFilter", "Field", "Amount");
      // A condition is given before the kind is switched, so that the test can see that the text
      // survives the switch.
      field->SetItems(QString("Less=5"));
      const QString before = field->ButtonText();
      counter->Seen.clear();
      QVERIFY(frame->SetProperty(*field, "FilterKind", "fkText"));
      QCOMPARE(counter->Count(model::mkFilterEdit), 1);
      QCOMPARE(field->ButtonText(), before);
      // While a worksheet is read, setters only store.
      auto copy = NewSheet(studio, frame->Name());
      // The copy has the same name as the original, so the two texts can be compared as a whole. A
      // setter that cleared or changed something while the worksheet is read would show up as a
      // difference.
      QVERIFY(copy->FromText(frame->ToText()));
      auto* read = qobject_cast<model::TItemsFilter*>(copy->FindComponent("Filter"));
      // The mark that a worksheet is being read has to be gone after FromText, or later changes
      // would stay without effect.
      QVERIFY(read && !read->Reading());
      QCOMPARE(read->Reference(), QString("Product"));
      QCOMPARE(copy->ToText(), frame->ToText());
    }
  }

  // ---- data components' filters ----

  void addFiltersStopsAtTheFirstBadReference() {
    // AddFilters appends the lines of the named filters in turn and stops at the first name it
    // cannot use. The cases check the result, how many lines were added before the stop, and the
    // message.
    for (bool studio : {true, false}) {
      TScriptedServer server;
      auto frame = NewSheet(studio);
      auto* a = AddFilter(*frame, "TIntItemsFilter", "A", "Region");
      a->SetItems(QString("North="));
      auto* empty = AddFilter(*frame, "TIntTreeFilter", "Empty", "Region=Areas");
      // An empty filter normally adds nothing and is no error. NotEmpty turns the missing
      // selection into a reason to stop.
      QVERIFY(frame->SetProperty(*empty, "NotEmpty", true));
      frame->CreateComponent("TIntLabel", *frame, "Label");
      // Names are matched in any case, and a filter named twice adds its line twice, so {"A", "a"}
      // gives two lines. In {"A", "Missing", "A"} the line of the first A stays in the list
      // although the call fails, so a caller must not send the request after false.
      struct {
        QStringList Names;
        bool Ok;
        int Lines;
        QString Message;
      } cases[] = {
          {{}, true, 0, ""},
          {{"A", "a"}, true, 2, ""},
          {{"A", "Missing", "A"}, false, 1, "Filter \"Missing\" not found."},
          {{"Label"}, false, 0, "\"Label\" is not a filter."},
          {{"A", "Empty"}, false, 1, studio ? "\"Empty\" is empty." : "Filter \"Empty\" is empty."},
      };
      for (const auto& c : cases) {
        // Emptied for each case, since the comparison below takes in every message collected so
        // far.
        server.Prompt.Messages.clear();
        std::vector<std::string> lines;
        QCOMPARE(model::AddFilters(frame.get(), c.Names, lines), c.Ok);
        QCOMPARE(int(lines.size()), c.Lines);
        QCOMPARE(server.Prompt.Messages.join("|"), c.Message);
      }
      // Outside a worksheet: false without a word.
      std::vector<std::string> lines;
      // This component has no worksheet around it in which a filter could be looked up.
      model::TComponent loose(*frame->Registry().Find("TIntLabel"), nullptr);
      QVERIFY(!model::AddFilters(&loose, {"A"}, lines));
    }
  }

  // Three small matters that need no dialog: the lines printed for a list of filters, the word for
  // a filter's kind, and what may be dropped on which filter.
  void printLinesDropsAndKindWords() {
    auto frame = NewSheet(false);
    QStringList names;
    for (int i = 0; i < 25; ++i) {
      auto* f = AddFilter(*frame, "TIntItemsFilter", QString("F%1x").arg(i), "Region");
      f->SetItems(QString("I%1=").arg(i));
      names << f->Name();
    }
    // Has a selection but is not to be printed. It is put first in the list below, so if it were
    // not skipped, it would be the first line.
    auto* quiet = AddFilter(*frame, "TIntItemsFilter", "Quiet", "Region");
    quiet->SetItems(QString("Q="));
    quiet->SetValue("Print", false);
    const QStringList lines = model::PrintFilterLines(frame.get(), QStringList{"Quiet"} + names);
    // Of the 25 filters that may be printed the first 20 get a line, and the 21st line is the
    // ellipsis that stands for the others.
    QCOMPARE(lines.size(), 21);
    QCOMPARE(lines.first(), QString("Region: I0"));
    QCOMPARE(lines.last(), QString("..."));
    QCOMPARE(model::FilterKindCaption(quiet), QString("Items"));
    // A worksheet is no filter, so the word for its kind is empty.
    QCOMPARE(model::FilterKindCaption(frame.get()), QString());
    // What each kind takes from the database tree.
    auto studioFrame = NewSheet(true);
    auto* items = AddFilter(*studioFrame, "TIntItemsFilter", "Items", "");
    auto* tree = AddFilter(*studioFrame, "TIntTreeFilter", "Tree", "");
    auto* panel = studioFrame->CreateComponent("TIntTableFilter", *studioFrame, "Panel");
    // The kinds differ in what they can refer to: an items filter takes a dimension but no tree, a
    // tree filter a tree or subtree but no dimension, and the panel a dimension or a tree, but no
    // table.
    const struct {
      model::TComponent* Target;
      const char* Node;
      bool Takes;
    } drops[] = {{items, "Dimension", true}, {items, "Tree", false},     {tree, "Tree", true},
                 {tree, "Subtree", true},    {tree, "Dimension", false}, {panel, "Dimension", true},
                 {panel, "Tree", true},      {panel, "Table", false}};
    for (const auto& d : drops) {
      model::TDropSource source;
      source.Kind = model::dkDatabaseObject;
      source.NodeKind = d.Node;
      QVERIFY2(d.Target->AcceptsDrop(source) == d.Takes, d.Node);
    }
    // This host notes the editors it is asked for instead of opening them, as class and component
    // name. The list below covers AfterDrop and OpenEditor together, in the order of the requests.
    model::TRecordingDesignHost host;
    panel->AfterDrop(host, false);
    QVERIFY(panel->OpenEditor(host));
    QCOMPARE(host.Editors, Lines({"TEditorTableReferenceForm:Panel", "TEditorTableFilterReferenceForm:Panel",
                                  "TEditorTableFilterForm:Panel"}));
  }

  // Works a dialog through the text commands of the test driver. A command names the window and
  // the control in it, and the answer tells whether it worked.
  void theDriverPicksComboEntriesAndFillsNumberBoxes() {
    TScriptedServer server;
    auto frame = NewSheet(false);
    auto* f = AddFilter<model::TFieldFilter>(*frame, "TIntFieldFilter", "Amount", "Amount");
    auto* d = new presenter::TDesktopFieldFilterForm(*f);
    QVERIFY(d->LoadFilter(nullptr));
    d->show();
    widgets::TUiTestDriver driver;
    // The entries are counted from 0, so 3 is the fourth operator. The answer returns the text of
    // the entry, so a caller can see what was picked.
    QJsonObject answer = driver.Execute("select DesktopFieldFilterForm/EditCompare 3");
    QVERIFY(answer["ok"].toBool());
    QCOMPARE(answer["text"].toString(), QString("Greater or equal"));
    // A number field has six operators, so entry 9 does not exist. The driver has to report that
    // instead of picking another one.
    QVERIFY(!driver.Execute("select DesktopFieldFilterForm/EditCompare 9")["ok"].toBool());
    answer = driver.Execute("type DesktopFieldFilterForm/EditDouble 1000.5");
    QVERIFY(answer["ok"].toBool());
    QCOMPARE(d->EditDouble->value(), 1000.5);
    // OK hands what the driver entered to the filter, as operator and value.
    d->ButtonOKClick();
    QCOMPARE(f->Value("Item").toString(), QString("GreaterEqual=1000.5"));
  }

  // ---- twins on other worksheets ----

  void twinsMirrorEveryConfirmedChange() {
    // A twin is a filter of the same kind, name and reference on another open worksheet. A
    // confirmed selection is copied to it, unless it is Fixed.
    for (bool studio : {true, false}) {
      auto one = NewSheet(studio), two = NewSheet(studio), three = NewSheet(studio);
      TOpenSheets open({one.get(), two.get(), three.get()}, !studio);
      auto* a = AddFilter(*one, "TIntItemsFilter", "Regions", "Region");
      // The name and the reference differ from those of the first filter in their case alone,
      // which still makes it a twin.
      auto* b = AddFilter(*two, "TIntItemsFilter", "REGIONS", "region");
      auto* fixed = AddFilter(*three, "TIntItemsFilter", "Regions", "Region");
      // Would be a twin in every other respect, but a Fixed filter keeps its own selection.
      QVERIFY(three->SetProperty(*fixed, "Fixed", true));
      auto* otherReference = AddFilter(*two, "TIntItemsFilter", "Products", "Product");
      auto* counter = new TNoticeCounter(two.get());
      // SetItems returns whether the selection changed. Here it did, and the copy on the second
      // worksheet is made before the call returns.
      QVERIFY(a->SetItems(Lines({"North=Norden", "East="})));
      QCOMPARE(b->Lines(), a->Lines());
      QCOMPARE(b->ButtonText(), a->ButtonText());
      QVERIFY(fixed->Lines().isEmpty());
      QVERIFY(otherReference->Lines().isEmpty());
      // The twin tells its own worksheet, so that its data components read again.
      QCOMPARE(counter->Count(model::mkFilterEdit), 1);
      // The same lines again change nothing.
      QVERIFY(!a->SetItems(Lines({"East=", "North=Norden"})));
      // Every kind mirrors its own kind only.
      auto* ta = AddFilter(*one, "TIntTreeFilter", "Tree", "Region=Areas");
      auto* tb = AddFilter(*two, "TIntTreeFilter", "Tree", "Region=Areas");
      auto* fa = AddFilter(*one, "TIntFieldFilter", "Field", "Amount");
      auto* fb = AddFilter(*two, "TIntFieldFilter", "Field", "Amount");
      auto* xa = AddFilter(*one, "TIntAttributesFilter", "Attributes", "Product");
      auto* xb = AddFilter(*two, "TIntAttributesFilter", "Attributes", "Product");
      ta->SetItems(QString("Sum:Europe="));
      fa->SetItems(QString("Greater=3"));
      xa->SetItems(QString("Colour=Red"));
      QCOMPARE(tb->Lines(), Lines({"Sum:Europe="}));
      QCOMPARE(fb->Lines(), Lines({"Greater=3"}));
      QCOMPARE(xb->Lines(), Lines({"Colour=Red"}));
      // A dialog's confirmation goes the same way (UpdateFilter).
      a->TakeSelection(Lines({"West="}));
      // TakeSelection stores the lines, and UpdateFilter announces them and carries them to the
      // twins. The two belong together in this order.
      a->UpdateFilter();
      QCOMPARE(b->Lines(), Lines({"West="}));
      // A filter renamed takes its new twin's selection.
      auto four = NewSheet(studio);
      // The open worksheets are looked up when they are needed, so the fourth one counts from here
      // on.
      open.Frames.push_back(four.get());
      auto* spare = AddFilter(*four, "TIntItemsFilter", "Spare", "Region");
      // Before the rename the filter had no twin. With its new name it matches the others and
      // takes over their selection, not the other way round.
      QVERIFY(four->RenameComponent(*spare, "Regions"));
      QCOMPARE(spare->Lines(), Lines({"West="}));
    }
  }

  // Three selections compete for the same filter: North in the stored worksheet, South in the
  // user's settings and West in the twin that is open. The twin wins, and without a twin the
  // settings do.
  void aWorksheetOpenedLaterTakesTheTwinsSelection() {
    for (bool studio : {true, false}) {
      TScriptedServer server;
      auto open = NewSheet(studio);
      auto* twin = AddFilter(*open, "TIntItemsFilter", "Regions", "Region");
      twin->SetItems(QString("West="));
      // The stored worksheet and the user's settings hold other selections.
      auto stored = NewSheet(studio, "Frame_00000000000000000000000000000002");
      stored->SetValue("LoadSaveSettings", true);
      auto* saved = AddFilter(*stored, "TIntItemsFilter", "Regions", "Region");
      saved->SetItems(QString("North="));
      // The text is taken while the selection is North. After that the filter is set to South and
      // the settings are saved, so that the two sources differ.
      const QString text = stored->ToText();
      QTemporaryDir dir;
      const QString settings = dir.filePath("settings.ini");
      saved->SetItems(QString("South="));
      QVERIFY(stored->SaveSettings(settings));
      // The server delivers a file as a table with one text field and one record for each line, so
      // the text is cut up that way.
      TScriptedTable file{{"Text:String"}, {}};
      for (const QString& line : text.split("\r\n", Qt::SkipEmptyParts)) file.Records.push_back({line.toStdString()});
      server.Answer("GET FILE", file);
      auto later = NewSheet(studio);
      TOpenSheets sheets({open.get(), later.get()}, !studio);
      // The loader runs the steps it is given. This one reads the settings from the file of this
      // test, and false is passed along just as in the other call of LoadSettings in these tests.
      data::TLoadSteps steps;
      steps.LoadSettings = [&](TFrame& iFrame) { iFrame.LoadSettings(settings, false); };
      QVERIFY(data::LoadFrameFile(*later, "Studio\\X", server.Connection, server.Runner, &server.Prompt, steps));
      auto* loaded = qobject_cast<TFilterComponent*>(later->FindComponent("Regions"));
      QVERIFY(loaded);
      QCOMPARE(loaded->Lines(), Lines({"West="}));
      // Without a twin the saved selection wins over the file's.
      auto third = NewSheet(studio);
      // With the third worksheet as the only open one there is no twin left, and the next source
      // has to show.
      sheets.Frames = {third.get()};
      QVERIFY(data::LoadFrameFile(*third, "Studio\\X", server.Connection, server.Runner, &server.Prompt, steps));
      QCOMPARE(qobject_cast<TFilterComponent*>(third->FindComponent("Regions"))->Lines(), Lines({"South="}));
    }
  }

  // With LoadActual the filter asks the server for the item that is current, here the month
  // before, because of the offset -1, and takes it as its selection.
  void anActualItemWinsOverSettingsAndTwins() {
    TScriptedServer server;
    server.Answer("SHOW ACTUAL ITEM", {{"Item:String", "Caption1:String"}, {{"2024-05", "May 2024"}}});
    auto frame = NewSheet(false);
    TOpenSheets open({frame.get()}, true);
    auto* f = AddFilter<model::TItemsFilter>(*frame, "TIntItemsFilter", "Month", "Month");
    f->SetValue("LoadActual", true);
    f->SetValue("LoadActualOffset", -1);
    // Forgets the requests sent so far, so that those read below come from LoadSync.
    server.Take();
    QVERIFY(f->LoadSync());
    QCOMPARE(f->Lines(), Lines({"2024-05=May 2024"}));
    QCOMPARE(server.TakeLast(), Lines({"SHOW ACTUAL ITEM", "DIMENSION=[Month]", "OFFSET=-1"}));
    // The reply names the item that is already selected. UpdateActual returns whether something
    // changed, so the answer is false.
    QVERIFY2(!f->UpdateActual(), "the same item again");
    // A reply without the fields changes nothing.
    server.Answer("SHOW ACTUAL ITEM", {{"Item:String"}, {{"2024-06"}}});
    // Caption1 is missing from this reply, so it is not used, although it does name an item. The
    // old selection stays.
    QVERIFY(!f->UpdateActual());
    QCOMPARE(f->Lines(), Lines({"2024-05=May 2024"}));
  }

  // A filter dropped from the palette opens the picker of its Reference; a new items filter
  // then takes the dimension's actual item, and so does one dropped from the database tree.
  void dropFollowUpsOpenTheReferencePickers() {
    TScriptedServer server;
    server.Answer("SHOW ACTUAL ITEM", {{"Item:String", "Caption1:String"}, {{"2024-05", "May 2024"}}});
    // Each row names a filter class, the command that follows a drop and the editor it has to
    // open. An empty editor stands for a command that this kind does not know: it returns false
    // and opens nothing.
    const struct {
      const char* Class;
      const char* Command;
      const char* Editor;  // empty: not a follow-up of that kind
    } cases[] = {
        {"TIntItemsFilter", "DimensionReferenceActual", "TEditorDimensionReferenceForm"},
        {"TIntItemsFilter", "DimensionReference", "TEditorDimensionReferenceForm"},
        {"TIntAttributesFilter", "DimensionReference", "TEditorDimensionReferenceForm"},
        {"TIntAttributesFilter", "DimensionReferenceActual", "TEditorDimensionReferenceForm"},
        {"TIntTreeFilter", "TreeFilterReference", "TEditorTreeFilterReferenceForm"},
        {"TIntFieldFilter", "FieldReference", "TEditorFieldFilterReferenceForm"},
        {"TIntTreeFilter", "DimensionReference", ""},
        {"TIntItemsFilter", "FieldReference", ""},
        {"TIntFieldFilter", "Zoom", ""},
    };
    for (bool studio : {true, false}) {
      auto frame = NewSheet(studio);
      for (const auto& c : cases) {
        auto* f = AddFilter(*frame, c.Class, "F", "Month");
        model::TRecordingDesignHost host;
        server.Take();
        // Tests the first character of the name, so an empty text counts as no editor expected.
        QCOMPARE(f->DesignCommand(host, c.Command), *c.Editor != 0);
        QCOMPARE(host.Editors, *c.Editor ? QStringList{QString(c.Editor) + ":F"} : QStringList());
        // Of these pairs just the items filter with the "Actual" command asks the server after the
        // picker. The attributes filter accepts the same command but stops at the picker.
        const bool actual = QString(c.Class) == "TIntItemsFilter" && QString(c.Command) == "DimensionReferenceActual";
        QCOMPARE(f->Lines(), actual ? Lines({"2024-05=May 2024"}) : QStringList());
        QCOMPARE(server.Take().size(), actual ? 1 : 0);
        // The next case makes a filter with the same name on the same worksheet, so this one has
        // to go first.
        delete f;
      }
      // A picker left with Cancel asks nothing more.
      class TCancelled : public model::TRecordingDesignHost {
        // Answers like a user who leaves the picker with Cancel.
        bool OpenEditorWindow(const QString&, model::TComponent&) override { return false; }
      } cancelled;
      auto* f = AddFilter(*frame, "TIntItemsFilter", "F", "Month");
      server.Take();
      // After a cancelled picker the command fails, and no request may go out, since the reference
      // was not confirmed.
      QVERIFY(!f->DesignCommand(cancelled, "DimensionReferenceActual"));
      QVERIFY(server.Take().empty());
      model::TRecordingDesignHost host;
      // This command takes the actual item without a picker, for a filter that already has its
      // reference.
      QVERIFY(f->DesignCommand(host, "UpdateActual"));
      QCOMPARE(f->Lines(), Lines({"2024-05=May 2024"}));
      QVERIFY(host.Editors.isEmpty());
      delete f;
    }
  }

  // The info component lists filters by name and shows them as nodes: one for the filter and one
  // below it for each selected line.
  void renamedOrDeletedFiltersLeaveTheInfoList() {
    auto frame = NewSheet(true);
    auto* a = AddFilter(*frame, "TIntItemsFilter", "Alpha", "Region");
    auto* b = AddFilter(*frame, "TIntTreeFilter", "Beta", "Product=Groups");
    a->SetItems(Lines({"North=", "South="}));
    auto* info = qobject_cast<studio::TIntFilterInfo*>(frame->CreateComponent("TIntFilterInfo", *frame, "Info"));
    QVERIFY(info);
    model::TRecordingDesignHost host;
    // A new info component starts with the filters that are already on the worksheet, in their
    // order there.
    info->AfterDrop(host, false);
    QCOMPARE(model::FilterNames(info->Value("Filters").toList()), Lines({"Alpha", "Beta"}));
    QCOMPARE(int(info->Nodes().size()), 4);  // Alpha with its two lines, Beta
    QCOMPARE(info->Nodes()[1].Text, QString("North"));
    // Node 0 is Alpha, nodes 1 and 2 are its lines, and node 3 is Beta, which has no selection. A
    // line and a filter have different images.
    QCOMPARE(info->Nodes()[1].Image, 211);
    QCOMPARE(info->Nodes()[3].Image, 185);
    // The list does not follow the new name: a renamed filter leaves it, just as a deleted one
    // does, so no name remains that leads nowhere.
    QVERIFY(frame->RenameComponent(*a, "Gamma"));
    QCOMPARE(model::FilterNames(info->Value("Filters").toList()), Lines({"Beta"}));
    QVERIFY(frame->DeleteComponent(b));
    QVERIFY(info->Value("Filters").toList().isEmpty());
    QVERIFY(info->Nodes().empty());
    // A reference that names a label stops the list there.
    TScriptedServer server;
    frame->CreateComponent("TIntLabel", *frame, "Label");
    // The name is added to the list although it belongs to a label. The message comes when the
    // list is worked through. The second call returns false, because the name is already there.
    QVERIFY(info->AddFilter("Label"));
    QCOMPARE(server.Prompt.Messages, QStringList{"\"Label\" is not a filter."});
    QVERIFY(!info->AddFilter("Label"));
    // An undo brings the worksheet back without telling anyone twice.
    QVERIFY(frame->Undo());
  }

  // ---- settings per user ----

  void selectionsPersistAsTheGoldenFiles_data() {
    QTest::addColumn<bool>("studio");
    QTest::newRow("studio") << true;
    QTest::newRow("presenter") << false;
  }

  // Saves a selection of each kind and compares the file byte by byte with one kept in the source
  // tree. A change of the format shows up here before it makes the files of users unreadable.
  void selectionsPersistAsTheGoldenFiles() {
    QFETCH(bool, studio);
    auto frame = NewSheet(studio);
    frame->SetValue("Version", 3);
    AddFilter(*frame, "TIntItemsFilter", "Regions", "Region")->SetItems(Lines({"North=Norden", "East=", "West=W"}));
    AddFilter(*frame, "TIntTreeFilter", "Groups", "Product=Groups")->SetItems(Lines({"Sum:Fruit=Obst", "Item:Tea="}));
    AddFilter(*frame, "TIntFieldFilter", "Amount", "Amount")->SetItems(QString("GreaterEqual=1000.5"));
    AddFilter(*frame, "TIntAttributesFilter", "Colours", "Product")->SetItems(QString("Colour=Red,Blue"));
    // This filter opts out of the settings. It must neither appear in the file nor get a selection
    // from it later.
    auto* off = AddFilter(*frame, "TIntItemsFilter", "Kept", "Region");
    off->SetValue("LoadSaveSettings", false);
    off->SetItems(QString("North="));
    QTemporaryDir dir;
    const QString file = dir.filePath("user.ini");
    QVERIFY(frame->SaveSettings(file));
    const QString golden =
        ZELQ_SOURCE_DIR "/tests/data/settings/" + QString(studio ? "StudioFilters.ini" : "PresenterFilters.ini");
    QCOMPARE(QString::fromStdString(ReadText(file)), QString::fromStdString(ReadText(golden)));
    // Read back into a copy without selections: the same lines, no notice.
    auto copy = NewSheet(studio);
    QVERIFY(copy->FromText(frame->ToText()));
    // The text of the worksheet carries the selections too, so they are taken out of the copy.
    // What it has afterwards can only come from the settings file.
    for (model::TComponent* c : copy->Tree())
      if (auto* f = qobject_cast<TFilterComponent*>(c)) f->TakeSelection({});
    auto* counter = new TNoticeCounter(copy.get());
    // Reads the golden file instead of the one just written, so that reading is tested against the
    // fixed format as well.
    QVERIFY(copy->LoadSettings(golden, false));
    QVERIFY(counter->Seen.isEmpty());
    for (const char* name : {"Regions", "Groups", "Amount", "Colours"})
      QCOMPARE(qobject_cast<TFilterComponent*>(copy->FindComponent(name))->Lines(),
               qobject_cast<TFilterComponent*>(frame->FindComponent(name))->Lines());
    // Still empty: it was cleared above, and the file holds nothing for it.
    QVERIFY(qobject_cast<TFilterComponent*>(copy->FindComponent("Kept"))->Lines().isEmpty());
    QCOMPARE(qobject_cast<TFilterComponent*>(copy->FindComponent("Regions"))->ButtonText(),
             qobject_cast<TFilterComponent*>(frame->FindComponent("Regions"))->ButtonText());
  }

  // ---- the studio's dialogs ----

  void studioItemsDialogListsAndPicks() {
    // Follows one dialog from its first requests to OK. The server answers by the command, so a
    // new search returns the same four rows unless the script is changed in between.
    TScriptedServer server;
    server.Answer("SHOW DIMENSION", {{"CaptionText1:String", "CaptionText2:String"}, {{"German", "French"}}});
    server.Answer("SHOW ITEMS",
                  ItemsTable({{"North", "Norden", "Nord"},
                              {"East", "Osten"},
                              {"West", "Westen", "", "", "", "", "", "", "", "", "", "[Shape],[Size].[XL],[A].[B].[C]"},
                              {"South"}}));
    auto frame = NewSheet(true);
    auto* f = AddFilter<model::TItemsFilter>(*frame, "TIntItemsFilter", "Regions", "Region");
    // Selected before the dialog loads, so that the dialog has a row to find again and to tick.
    f->SetItems(QString("West=Westen"));
    server.Take();
    QPointer<studio::TWinItemsFilterForm> dialog = new studio::TWinItemsFilterForm(*f);
    QVERIFY(dialog->LoadFilter(nullptr));
    auto sent = server.Take();
    // Two requests: first the dimension, which gives the headings of the caption columns, then its
    // items. The second one shows the defaults, no search text and at most 1000 records.
    QCOMPARE(int(sent.size()), 2);
    QCOMPARE(ToQ(sent[0]), Lines({"SHOW DIMENSION", "DIMENSION=[Region]"}));
    QCOMPARE(ToQ(sent[1]), Lines({"SHOW ITEMS", "DIMENSION=[Region]", "FIND=", "MAXRECORDS=1000"}));
    // The tester watches the model from here on and fails the test when a reset or a change breaks
    // the rules of QAbstractItemModel.
    QAbstractItemModelTester tester(dialog->Grid->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(dialog->Grid->model()->rowCount(), 4);
    QCOMPARE(dialog->Grid->model()->headerData(2, Qt::Horizontal).toString(), QString("German"));
    // The rows are sorted by name, not in the order of the reply: East, North, South, West. The
    // numbers used below rely on that.
    QCOMPARE(dialog->Grid->model()->index(0, 1).data().toString(), QString("East"));
    // Of the three attributes just the one made of a name and a value shows. [Shape] has no value,
    // and [A].[B].[C] has one part too many.
    QCOMPARE(dialog->Grid->model()->index(3, 12).data().toString(), QString("Size=XL"));
    // The row of the picked item is focused and ticked.
    QCOMPARE(dialog->Grid->currentIndex().row(), 3);
    QCOMPARE(dialog->Grid->model()->index(3, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // ChangeItems turns the tick of a row over. East and North join West, so inverting leaves
    // South as the one ticked row.
    dialog->ChangeItems(0);
    dialog->ChangeItems(1);
    QCOMPARE(dialog->Controller().Working(), Lines({"East=Osten", "North=Norden", "West=Westen"}));
    dialog->MenuInvertClick();
    QCOMPARE(dialog->Controller().Working(), Lines({"South="}));
    dialog->MenuAllClick();
    QCOMPARE(dialog->Controller().Working().size(), 4);
    dialog->MenuDeleteClick();
    QVERIFY(dialog->Controller().Working().isEmpty());
    // Max. Records and Find send the list again.
    dialog->show();
    dialog->EditMaxRecords->setCurrentIndex(3);
    dialog->EditFind->setText("or");
    sent = server.Take();
    // Both changes ask for the list again. The last request has to carry the two settings
    // together.
    QCOMPARE(ToQ(sent.back()), Lines({"SHOW ITEMS", "DIMENSION=[Region]", "FIND=or", "MAXRECORDS=5000"}));
    // A failed reload keeps the rows.
    server.Fail("SHOW ITEMS");
    dialog->Reload();
    // The dialog keeps what it had and reports the error, so the user does not lose the list over
    // one failed request.
    QCOMPARE(dialog->Grid->model()->rowCount(), 4);
    QCOMPARE(server.Prompt.Messages.last(), QString("Error: Not found."));
    // A reply without its fields changes nothing either.
    server.Answer("SHOW ITEMS", {{"Item:String"}, {{"Only"}}});
    dialog->Reload();
    // The reply holds one record but not the fields an items list needs, so the four rows from
    // before remain.
    QCOMPARE(dialog->Grid->model()->rowCount(), 4);
    Shot(*dialog, "WinItemsFilterForm");
    // NotEmpty refuses an empty OK.
    f->SetValue("NotEmpty", true);
    // Emptied because the failed reload above left messages behind. The ticks were removed earlier
    // by MenuDeleteClick, so OK now meets an empty selection.
    server.Prompt.Messages.clear();
    dialog->ButtonOKClick();
    QCOMPARE(server.Prompt.Messages, QStringList{"Filter is empty."});
    QVERIFY(dialog->isVisible());
    // The refusal left the dialog usable. With North ticked the same button succeeds.
    dialog->ChangeItems(1);
    dialog->ButtonOKClick();
    QCOMPARE(f->Lines(), Lines({"North=Norden"}));
    // A closed dialog is freed later by the event loop. QTRY_VERIFY keeps that loop running until
    // the QPointer has become null.
    QTRY_VERIFY(!dialog);
  }

  // Opens the dialog the way a click on the filter does. Open() returns when the modal dialog is
  // closed, so the user's part has to be played by a timer.
  void studioItemsDialogOpensThroughTheFilter() {
    TScriptedServer server;
    server.Answer("SHOW ITEMS", ItemsTable({{"North"}, {"East"}}));
    auto frame = NewSheet(true);
    TOpenSheets open({frame.get()}, false);
    auto* f = AddFilter(*frame, "TIntItemsFilter", "Regions", "Region");
    auto* counter = new TNoticeCounter(frame.get());
    // A failed list leaves the dialog unshown and the filter as it was.
    server.Fail("SHOW ITEMS");
    // The request fails, so Open returns false right away and no modal loop starts.
    QVERIFY(!f->Open(nullptr));
    server.Answer("SHOW ITEMS", ItemsTable({{"North"}, {"East"}}));
    // The list request runs its own event loop, so a timer may fire before the dialog is up:
    // poll until it is, or the dialog would wait for an OK that never comes.
    auto* poll = new QTimer(frame.get());
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
      // While no modal window is up, or another one is, the cast gives null and the timer simply
      // tries again.
      if (auto* d = qobject_cast<studio::TWinItemsFilterForm*>(QApplication::activeModalWidget())) {
        // Stopped before anything else, since the timer would otherwise fire again while the
        // dialog is being closed.
        poll->stop();
        // The rows are sorted, East and North, so row 1 is North.
        d->ChangeItems(1);
        d->ButtonOK->click();
      }
    });
    poll->start(20);
    QVERIFY(f->Open(nullptr));
    QCOMPARE(f->Lines(), Lines({"North="}));
    QCOMPARE(f->ButtonText(), QString("North"));
    // However the dialog got there, the worksheet hears of the change once, so its data components
    // read once.
    QCOMPARE(counter->Count(model::mkFilterEdit), 1);
    // Fixed: nothing opens.
    f->SetValue("Fixed", true);
    QVERIFY(!f->Open(nullptr));
  }

  // Picks days in a calendar that is limited to the years of the database, here 2020 to 2030.
  void studioDayDialogTakesDaysInTheYears() {
    TScriptedServer server;
    server.Connection.MinYear = 2020;
    server.Connection.MaxYear = 2030;
    auto frame = NewSheet(true);
    auto* f = AddFilter<model::TItemsFilter>(*frame, "TIntItemsFilter", "Days", "Day");
    f->SetValue("Day", true);
    f->SetItems(Lines({"2024-03-05=5.3.", "2024-03-06=6.3."}));
    auto* d = new studio::TWinItemsFilterDayForm(*f);
    d->LoadFilter(nullptr);
    QCOMPARE(int(d->Calendar->Days().size()), 2);
    // The date field starts at the first selected day.
    QCOMPARE(d->EditDate->date(), QDate(2024, 3, 5));
    d->show();
    // With Shift the selection grows to the clicked day: 5 to 10 March are six days.
    d->Calendar->Pick(QDate(2024, 3, 10), Qt::ShiftModifier);
    QCOMPARE(int(d->Calendar->Days().size()), 6);
    // The clicked day lies before the first year, so the calendar ignores it.
    d->Calendar->Pick(QDate(2019, 12, 31), Qt::ControlModifier);  // outside the years
    d->Calendar->Pick(QDate(2024, 3, 7), Qt::ControlModifier);    // off again
    Shot(*d, "WinItemsFilterDayForm");
    d->ButtonOKClick();
    // Six days less the 7th, which the second click with Ctrl took out again, leaves five.
    QCOMPARE(f->Lines().size(), 5);
    QVERIFY(f->Lines().first().startsWith("2024-03-05="));
    auto* none = new studio::TWinItemsFilterDayForm(*f);
    none->LoadFilter(nullptr);
    // None empties the filter and needs no OK after it.
    none->ButtonNoneClick();
    QVERIFY(f->Lines().isEmpty());
  }

  // The tree list keeps its columns for the next dialog, and per reference for its own.
  void studioTreeListLayoutPerReference() {
    TScriptedServer server;
    server.Answer("SHOW TREE ITEMS", TreeTable({{"1", "Sum", "World", "Welt"}, {"2", "Item", "Chile"}}));
    auto frame = NewSheet(true);
    auto* a = AddFilter<model::TTreeFilter>(*frame, "TIntTreeFilter", "A", "Region=Areas");
    auto* b = AddFilter<model::TTreeFilter>(*frame, "TIntTreeFilter", "B", "Product=Groups");
    using M = filters::TTreeGridModel;
    // Each step needs a new dialog on one of the two filters, because the layout is read when a
    // dialog is built or loaded and kept when it closes.
    auto open = [](model::TTreeFilter& iFilter) {
      auto* d = new studio::TWinTreeFilterForm(iFilter);
      d->LoadFilter(nullptr);
      return d;
    };
    auto* d = open(*a);
    // The column of the second caption starts hidden, so showing it is a change that can be
    // recognised later.
    QVERIFY(d->TreeList->isColumnHidden(M::ColumnCaption1 + 1));
    d->TreeList->setColumnWidth(M::ColumnName, 150);
    d->TreeList->setColumnHidden(M::ColumnCaption1 + 1, false);
    // The layout is kept even when the dialog is left with Cancel, since it has nothing to do with
    // the selection.
    d->reject();
    // Another reference without a layout of its own takes the dialog's last one.
    d = open(*b);
    // Width and visible column come from the dialog on the other reference. The type column was
    // not touched and is still hidden.
    QCOMPARE(d->TreeList->columnWidth(M::ColumnName), 150);
    QVERIFY(!d->TreeList->isColumnHidden(M::ColumnCaption1 + 1));
    QVERIFY(d->TreeList->isColumnHidden(M::ColumnType));
    d->TreeList->setColumnWidth(M::ColumnName, 220);
    d->TreeList->setColumnHidden(M::ColumnCaption1 + 1, true);
    d->reject();
    // From here on each reference has a layout of its own: the changes made for Product=Groups
    // must not show for Region=Areas, and the other way round.
    d = open(*a);
    QCOMPARE(d->TreeList->columnWidth(M::ColumnName), 150);
    QVERIFY(!d->TreeList->isColumnHidden(M::ColumnCaption1 + 1));
    d->reject();
    d = open(*b);
    QCOMPARE(d->TreeList->columnWidth(M::ColumnName), 220);
    QVERIFY(d->TreeList->isColumnHidden(M::ColumnCaption1 + 1));
    d->reject();
  }

  // Ticking a sum includes what lies below it, so the selection holds the sum and not its parts.
  void studioTreeDialogCoversWhatASumHolds() {
    TScriptedServer server;
    // Each row gives its level, kind and name. Counted from 0 the rows are World, Europe, Spain,
    // France and Chile, and these are the numbers ChangeTree takes.
    server.Answer("SHOW TREE ITEMS", TreeTable({{"1", "Sum", "World", "Welt"},
                                                {"2", "Sum", "Europe", "Europa"},
                                                {"3", "Item", "Spain", "Spanien"},
                                                {"3", "Item", "France"},
                                                {"2", "Item", "Chile"}}));
    auto frame = NewSheet(true);
    auto* f = AddFilter<model::TTreeFilter>(*frame, "TIntTreeFilter", "Areas", "Region=Areas");
    f->SetValue("Subtree", "Pick");
    f->SetValue("Level", 3);
    f->SetItems(Lines({"item:France=Frankreich"}));
    server.Take();
    auto* d = new studio::TWinTreeFilterForm(*f);
    QVERIFY(d->LoadFilter(nullptr));
    QCOMPARE(server.TakeLast(), Lines({"SHOW TREE ITEMS", "DIMENSION=[Region]", "TREE=[Areas]", "SUBTREE=[Pick]",
                                       "LEVEL=3", "SUMSONLY=False", "INVISIBLES=True"}));
    QAbstractItemModelTester tester(d->TreeList->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // In the tree model World is the one row at the top, and Europe has its two countries below
    // it. IndexOf turns the number of a row in the flat list into an index of that tree.
    QCOMPARE(d->TreeList->model()->rowCount(), 1);
    const QModelIndex europe = d->Model()->IndexOf(1, 0);
    QCOMPARE(d->TreeList->model()->rowCount(europe), 2);
    QVERIFY2(d->Controller().Rows()[3].Checked, "France was picked, in any case of its prefix");
    // Sums are set in bold to tell them from items.
    QCOMPARE(d->Model()->data(d->Model()->IndexOf(1), Qt::FontRole).value<QFont>().bold(), true);
    // France is ticked from before, and Europe and Spain are added. Europe covers both countries,
    // so they give no lines, while Chile lies outside it and keeps its own.
    d->ChangeTree(1);  // Europe
    d->ChangeTree(2);  // Spain, below Europe
    d->ChangeTree(4);  // Chile
    Shot(*d, "WinTreeFilterForm");
    d->ButtonOKClick();
    QCOMPARE(f->Lines(), Lines({"Sum:Europe=Europa", "Item:Chile="}));
    QCOMPARE(f->Query(), Lines({"FILTERTREE=[Region].[Areas].[Europe]", "FILTER=[Region].[Chile]"}));
    // A failed request: unshown.
    server.Fail("SHOW TREE ITEMS");
    auto* failed = new studio::TWinTreeFilterForm(*f);
    QVERIFY(!failed->LoadFilter(nullptr));
    // The dialog was never shown, so nothing closes and frees it.
    delete failed;
  }

  // Takes the studio's dialogs for fields and attributes through OK, None, an unusual old
  // selection and replies that are missing or incomplete.
  void studioFieldAndAttributesDialogs() {
    TScriptedServer server;
    auto frame = NewSheet(true);
    auto* number = AddFilter<model::TFieldFilter>(*frame, "TIntFieldFilter", "Amount", "Amount");
    // Between is not among the six operators of the dialog, so the dialog falls back to the first
    // one instead of failing.
    number->SetItems(QString("Between=7"));
    auto* d = new studio::TWinFieldFilterForm(*number);
    QVERIFY(d->LoadFilter(nullptr));
    QCOMPARE(d->EditOperator->count(), 6);
    QCOMPARE(d->EditOperator->currentIndex(), 0);
    QVERIFY(d->EditText->isHidden());
    d->EditOperator->setCurrentIndex(3);
    // Larger than a 32-bit integer can hold. It has to be written with all its digits, not as
    // 3e+09.
    d->EditNumber->setValue(3e9);
    Shot(*d, "WinFieldFilterForm");
    d->ButtonOKClick();
    QCOMPARE(number->Lines(), Lines({"GreaterEqual=3000000000"}));
    auto* text = AddFilter<model::TFieldFilter>(*frame, "TIntFieldFilter", "Channel", "Channel");
    text->SetValue("FilterKind", "fkText");
    auto* t = new studio::TWinFieldFilterForm(*text);
    QVERIFY(t->LoadFilter(nullptr));
    // Text has ten operators and an edit for text, where a number has six and a number box. The
    // box that does not fit the kind is hidden.
    QCOMPARE(t->EditOperator->count(), 10);
    QVERIFY(t->EditNumber->isHidden());
    t->EditOperator->setCurrentIndex(4);
    // setText goes past the checks made while typing, as a paste would. Brackets and the equals
    // sign separate the parts of a filter line, so they may not stay in the value.
    t->EditText->setText("W[e]b=");  // pasted: the refused characters go on OK
    t->ButtonOKClick();
    QCOMPARE(text->Lines(), Lines({"Starts=Web"}));
    auto* none = new studio::TWinFieldFilterForm(*text);
    none->LoadFilter(nullptr);
    none->ButtonNoneClick();
    QVERIFY(text->Lines().isEmpty());

    server.Answer("SHOW DIMENSION", {{"StandardAttributes:String"}, {{"Size,Colour"}}});
    auto* attributes = AddFilter<model::TAttributesFilter>(*frame, "TIntAttributesFilter", "Attrs", "Product");
    attributes->SetItems(QString("Colour=Red"));
    server.Take();
    auto* a = new studio::TWinAttributesFilterForm(*attributes);
    QVERIFY(a->LoadFilter(nullptr));
    QCOMPARE(server.TakeLast(), Lines({"SHOW DIMENSION", "DIMENSION=[Product]"}));
    QCOMPARE(a->Grid->rowCount(), 2);
    QCOMPARE(a->Grid->item(0, 0)->text(), QString("Size"));  // the dimension's order
    // The edit in a row is named after its attribute, with "Edit" in front, which is how the test
    // finds it.
    auto* colour = a->findChild<QLineEdit*>("EditColour");
    auto* size = a->findChild<QLineEdit*>("EditSize");
    QVERIFY(colour && size);
    QCOMPARE(colour->text(), QString("Red"));
    // Blanks are taken off at both ends but kept inside, so the line is "Size=XL,  L".
    size->setText("  XL,  L ");
    Shot(*a, "WinAttributesFilterForm");
    a->ButtonOKClick();
    // The lines are sorted by attribute, although the dialog lists Size first.
    QCOMPARE(attributes->Lines(), Lines({"Colour=Red", "Size=XL,  L"}));
    // One query line for each value: Red, XL and L.
    QCOMPARE(attributes->Query().size(), 3);
    // A reply without StandardAttributes: no rows, and OK clears the filter.
    server.Answer("SHOW DIMENSION", {{"Dimension:String"}, {{"Product"}}});
    auto* empty = new studio::TWinAttributesFilterForm(*attributes);
    QVERIFY(empty->LoadFilter(nullptr));
    // A dimension without standard attributes is no error. The dialog opens empty, and OK stores
    // just that, so the old lines go.
    QCOMPARE(empty->Grid->rowCount(), 0);
    empty->ButtonOKClick();
    QVERIFY(attributes->Lines().isEmpty());
    server.Fail("SHOW DIMENSION");
    auto* failed = new studio::TWinAttributesFilterForm(*attributes);
    QVERIFY(!failed->LoadFilter(nullptr));
    delete failed;
  }

  // The button holds a single item outside a worksheet. The test also covers the pickers that
  // return their result as a text, the day picker and the storing of the item for a database.
  void studioPickersAndTheSingleItemButton() {
    TScriptedServer server;
    server.Answer("SHOW DIMENSION", {{"Fixed:Boolean", "Permission:String"}, {{"0", "Write"}}});
    server.Answer("SHOW ITEMS", ItemsTable({{"Berlin", "Capital"}, {"Bonn"}}));
    studio::TIntItemFilter button;
    button.SetReference("City");
    QCOMPARE(button.Description(), QString("(None)"));
    QCOMPARE(button.Image(), 185);
    // FilterQuery and ItemQuery append to the list they are given. Without an item nothing is
    // added; with one, the two calls below put one line each into the same list.
    QStringList lines;
    button.FilterQuery(lines);
    QVERIFY(lines.isEmpty());
    button.SetItem("Berlin=Capital");
    button.FilterQuery(lines);
    button.ItemQuery(lines);
    QCOMPARE(lines, Lines({"FILTER=[City].[Berlin]", "ITEM=[City].[Berlin]"}));
    QString text;
    QVERIFY(button.ItemText(true, text));
    QCOMPARE(text, QString("City: Berlin (Capital)"));
    // The image changes from 185 to 186 as soon as an item is set.
    QCOMPARE(button.Image(), 186);
    server.Take();
    auto* d = new studio::TWinItemFilterForm("City");
    QVERIFY(d->LoadFilter(button));
    auto sent = server.Take();
    QCOMPARE(ToQ(sent.back()), Lines({"SHOW ITEMS", "DIMENSION=[City]", "FIND=", "MAXRECORDS=1000"}));
    // The dimension is asked just before the items, because its permission decides whether New is
    // offered.
    QCOMPARE(ToQ(sent[sent.size() - 2]), Lines({"SHOW DIMENSION", "DIMENSION=[City]"}));
    QVERIFY(d->ButtonNew->isEnabled());
    // The cursor starts on the item the button already has.
    QCOMPARE(d->Grid->currentIndex().data().toString(), QString("Berlin"));
    d->Grid->setCurrentIndex(d->Grid->model()->index(1, 0));
    Shot(*d, "WinItemFilterForm");
    d->ButtonOKClick();
    QCOMPARE(button.Item(), QString("Bonn="));
    // A dimension the user may only read offers no New.
    server.Answer("SHOW DIMENSION", {{"Fixed:Boolean", "Permission:String"}, {{"0", "Read"}}});
    auto* read = new studio::TWinItemFilterForm("City");
    // LoadItem serves callers without a button: the dimension and the item go in as texts, and the
    // choice comes back through DialogResultText().
    QVERIFY(read->LoadItem("City", "Bonn"));
    QVERIFY(!read->ButtonNew->isEnabled());
    read->ButtonOKClick();
    QCOMPARE(studio::DialogResultText(), QString("Bonn"));
    // Nothing to pick: "Nothing selected." and the dialog stays.
    server.Answer("SHOW ITEMS", ItemsTable({}));
    auto* none = new studio::TWinItemFilterForm("City");
    // With an empty list there is no row to take, so OK reports it and leaves the dialog open.
    // That is why it is deleted below.
    QVERIFY(none->LoadItem("City", ""));
    server.Prompt.Messages.clear();
    none->ButtonOKClick();
    QCOMPARE(server.Prompt.Messages, QStringList{"Nothing selected."});
    delete none;
    // The distributions of a dimension.
    TScriptedTable distributions;
    distributions.Fields = {"Distribution:String"};
    // The reply needs the fields Caption1 to Caption10, even though the records fill in no more
    // than the first of them.
    for (int i = 1; i <= 10; ++i) distributions.Fields.push_back("Caption" + std::to_string(i) + ":String");
    distributions.Records = {{"Even", "Gleich"}, {"Weighted"}};
    server.Answer("SHOW DISTRIBUTIONS", distributions);
    auto* dist = new studio::TWinDistributionFilterForm("Region");
    QVERIFY(dist->LoadDistribution("Region", "Weighted"));
    QCOMPARE(server.TakeLast(), Lines({"SHOW DISTRIBUTIONS", "DIMENSION=[Region]", "FIND=", "MAXRECORDS=1000"}));
    QCOMPARE(dist->Grid->currentIndex().data().toString(), QString("Weighted"));
    dist->ButtonOKClick();
    QCOMPARE(studio::DialogResultText(), QString("Weighted"));
    // A day of the calendar, inside the database's years.
    server.Connection.MinYear = 2020;
    server.Connection.MaxYear = 2025;
    button.SetReference("Day");
    button.SetItem("2024-02-29=29.02.2024");
    auto* day = new studio::TWinItemFilterDayForm(button);
    day->LoadFilter();
    QCOMPARE(day->Calendar->FirstDay(), QDate(2024, 2, 29));
    // The day lies before 2020. Unlike in the dialog for several days, the user is told so on OK.
    day->Calendar->Pick(QDate(2019, 5, 1), Qt::NoModifier);
    server.Prompt.Messages.clear();
    day->ButtonOKClick();
    QCOMPARE(server.Prompt.Messages, QStringList{"Invalid date."});
    // Even with Ctrl the calendar keeps no more than one day here, so the new pick replaces the
    // old one.
    day->Calendar->Pick(QDate(2025, 5, 1), Qt::ControlModifier);
    QCOMPARE(int(day->Calendar->Days().size()), 1);
    Shot(*day, "WinItemFilterDayForm");
    day->ButtonOKClick();
    QVERIFY(button.Item().startsWith("2025-05-01="));
    // The item per database.
    client::TIniStore store;
    // The item is stored in a section named after the database, under the name of the dimension,
    // so another database can have another item.
    button.SaveRegistry(store, "Demo");
    QCOMPARE(QString::fromStdString(store.ReadString("Filter\\Demo", "Day", "")), button.Item());
    // Cleared first, so that the item found afterwards has to come from the store.
    button.SetItem("");
    button.LoadRegistry(store, "Demo");
    QVERIFY(button.Item().startsWith("2025-05-01="));
    button.SetItem("");
    // Saving without an item removes the entry instead of writing an empty text.
    button.SaveRegistry(store, "Demo");
    QVERIFY(!store.ValueExists("Filter\\Demo", "Day"));
  }

  // ---- the table filter panel ----

  void tableFilterPanelsCascadeTheirLists_data() {
    // The second column is the panel's AllFilters: with it a list is limited by all the other
    // filters of the panel, without it by those that stand before it.
    QTest::addColumn<bool>("studio");
    QTest::addColumn<bool>("all");
    QTest::newRow("studio, all filters") << true << true;
    QTest::newRow("studio, those before") << true << false;
    QTest::newRow("presenter, all filters") << false << true;
    QTest::newRow("presenter, those before") << false << false;
  }

  void tableFilterPanelsCascadeTheirLists() {
    QFETCH(bool, studio);
    QFETCH(bool, all);
    TScriptedServer server;
    auto frame = NewSheet(studio);
    auto* panel = qobject_cast<model::TTableFilterPanel*>(frame->CreateComponent("TIntTableFilter", *frame, "Panel"));
    QVERIFY(panel);
    model::TRecordingDesignHost host;
    panel->Init(host);
    panel->SetValue("Table", "Sales");
    // The studio's rows run with the whole table and the presenter's with a subtable, so both
    // forms of the request are covered.
    panel->SetValue("Subtable", studio ? "" : "Web");
    panel->SetValue("AllFilters", all);
    auto* region = panel->AddFilter("Region", {});
    auto* product = panel->AddFilter("Product", "Groups");
    auto* day = panel->AddFilter("Day", {});
    QVERIFY(region && product && day);
    QVERIFY2(!panel->AddFilter("Product", {}), "one filter a dimension");
    // Found by dimension, in any case, as the position counted from 0.
    QCOMPARE(panel->FindFilter("product"), 1);
    region->SetItems(QString("North="));
    product->SetItems(QString("Sum:Fruit="));
    day->SetItems(Lines({"2024-01-01=", "2024-01-02="}));
    // What the list of Product is limited by. Its own selection is not among it, or the user could
    // not pick anything else. Day stands behind Product and therefore counts only with AllFilters.
    const QStringList others =
        all ? Lines({"FILTER=[Region].[North]", "FILTER=[Day].[2024-01-01]", "FILTER=[Day].[2024-01-02]"})
            : Lines({"FILTER=[Region].[North]"});
    server.Answer("SHOW TABLE TREE", TreeTable({{"1", "Sum", "Fruit"}, {"2", "Item", "Apple"}}));
    server.Take();
    filters::TTreeFilterController tree(*qobject_cast<model::TTreeFilter*>(product));
    QVERIFY(tree.Load());
    QStringList expected{"SHOW TABLE TREE", "TABLE=[Sales]"};
    // The line for the subtable is left out altogether when there is none.
    if (!studio) expected << "SUBTABLE=[Web]";
    expected << "TREE=[Product].[Groups]" << others << "LEVEL=0"
             << "SUMSONLY=False"
             << "INVISIBLES=True";
    QCOMPARE(server.TakeLast(), expected);
    // The items of a panel come from its table; picked items that the others exclude go.
    server.Answer("SHOW TABLE ITEMS", {{"Item:String", "Caption1:String", "Caption2:String", "Caption3:String",
                                        "Caption4:String", "Caption5:String", "Caption6:String", "Caption7:String",
                                        "Caption8:String", "Caption9:String", "Caption10:String"},
                                       {{"2024-01-02=2024-01-02", "x=Zwei"}}});
    filters::TItemsFilterController items(*qobject_cast<model::TItemsFilter*>(day));
    // With true the selection is compared with the list that arrives. The reply contains 2 January
    // but not 1 January, so the latter is dropped from the selection.
    QVERIFY(items.Load(true));
    const QStringList sent = server.TakeLast();
    QCOMPARE(sent.mid(0, 4),
             Lines({"SHOW TABLE ITEMS", "TABLE=[Sales]"}) +
                 (studio ? Lines({"DIMENSION=[Day].[Item].[Name]", "DIMENSION=[Day].[Caption1].[Caption1]"})
                         : Lines({"SUBTABLE=[Web]", "DIMENSION=[Day].[Item].[Name]"})));
    // Day is the last filter, so Region and Product come before it, and the request has both
    // whichever way AllFilters is set.
    QVERIFY(sent.contains("FILTERTREE=[Product].[Groups].[Fruit]"));
    QCOMPARE(sent.contains("FILTER=[Region].[North]"), true);
    QCOMPARE(items.Working(), Lines({"2024-01-02="}));
    QCOMPARE(items.Rows()[0].Name, QString("2024-01-02"));
    // The caption arrives as "x=Zwei", and the part behind the equals sign is what is shown.
    QCOMPARE(items.Caption(0, 0), QString("Zwei"));
    // Layout: move, switch orientation and back, delete.
    QVERIFY(!panel->MoveFilter(0, true));
    QVERIFY(!panel->MoveFilter(2, false));
    // Moves Product one place forward, in front of Region.
    QVERIFY(panel->MoveFilter(1, true));
    auto names = [panel] {
      QStringList n;
      for (model::TComponent* c : panel->Controls()) n << (c ? c->Name() : "-");
      return n;
    };
    QCOMPARE(names(), (QStringList{product->Name(), region->Name(), day->Name()}));
    // The filters lie along one axis, in columns for the studio and in rows for the presenter. The
    // names are chosen so that the same checks serve both.
    const QString axis = studio ? "ColumnCollection" : "RowCollection";
    const QString other = studio ? "RowCollection" : "ColumnCollection";
    QCOMPARE(panel->Value(axis).toList().size(), 3);
    QVERIFY(frame->SetProperty(*panel, "Orientation", studio ? "foVertical" : "foHorizontal"));
    // The three entries move to the other axis, and one remains on the axis they came from, since
    // the filters now share a single row or column.
    QCOMPARE(panel->Value(other).toList().size(), 3);
    QCOMPARE(panel->Value(axis).toList().size(), 1);
    QVERIFY(frame->SetProperty(*panel, "Orientation", studio ? "foHorizontal" : "foVertical"));
    // Turning the panel and turning it back must not change the order of the filters.
    QCOMPARE(names(), (QStringList{product->Name(), region->Name(), day->Name()}));
    QVERIFY(!panel->DeleteFilter(3));
    // Copied beforehand, because the filter and its name are gone after DeleteFilter.
    const QString productName = product->Name();
    QVERIFY(panel->DeleteFilter(0));
    // Deleting from the panel also takes the filter off the worksheet, and the two lists of the
    // panel shrink with it.
    QVERIFY(!frame->FindComponent(productName));
    QCOMPARE(panel->Controls().size(), std::size_t(2));
    QCOMPARE(panel->Value(axis).toList().size(), 2);
    // The panel reads back as it was written.
    auto copy = NewSheet(studio, frame->Name());
    QVERIFY(copy->FromText(frame->ToText()));
    QCOMPARE(copy->ToText(), frame->ToText());
  }

  // ---- the presenter's dialogs ----

  void presenterItemsDialog() {
    TScriptedServer server;
    server.Answer("SHOW ITEMS", ItemsTable({{"North", "Nord"}, {"East", "Osten"}, {"NE", "ne Corner"}}, false));
    auto frame = NewSheet(false);
    TOpenSheets open({frame.get()}, true);
    auto* f = AddFilter<model::TItemsFilter>(*frame, "TIntItemsFilter", "Regions", "Region");
    f->SetValue("Format", "ffNameCaption");
    // The details choose which parts make up the second text of a row, here the name and the first
    // caption.
    f->SetValue("Details", QStringList{"fdName", "fdCaption1"});
    server.Take();
    auto* d = new presenter::TDesktopItemsFilterForm(*f);
    QVERIFY(d->LoadFilter(nullptr));
    QCOMPARE(server.TakeLast(), Lines({"SHOW ITEMS", "DIMENSION=[Region]", "FIND=", "MAXRECORDS=1000"}));
    QAbstractItemModelTester tester(d->ListView->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Sorted by the shown text; a caption that begins with the name shows alone.
    QStringList shown;
    for (int r = 0; r < d->ListView->model()->rowCount(); ++r)
      shown << d->ListView->model()->index(r, 0).data().toString();
    QCOMPARE(shown, Lines({"East (Osten)", "ne Corner", "North (Nord)"}));
    QCOMPARE(d->ListView->model()->index(0, 0).data(filters::DetailRole).toString(), QString("East, Osten"));
    // Row 2 is North, because the rows are sorted by the text shown and not by the reply.
    QVERIFY(d->ListView->model()->setData(d->ListView->model()->index(2, 0), Qt::Checked, Qt::CheckStateRole));
    d->show();
    d->EditFind->setText("o");
    QCOMPARE(server.TakeLast(), Lines({"SHOW ITEMS", "DIMENSION=[Region]", "FIND=o", "MAXRECORDS=1000"}));
    // A search reads the list again but must not lose what was ticked before it.
    QCOMPARE(d->Controller().Working(), Lines({"North=Nord"}));
    Shot(*d, "DesktopItemsFilterForm");
    d->ButtonOKClick();
    QCOMPARE(f->Lines(), Lines({"North=Nord"}));
    QCOMPARE(f->ButtonText(), QString("Region:\r\nNorth (Nord)"));
    // Without MultiSelect neither menu offers All or Invert.
    f->SetValue("MultiSelect", false);
    auto* single = new presenter::TDesktopItemsFilterForm(*f);
    QVERIFY(single->LoadFilter(nullptr));
    QVERIFY(!single->MenuAll->isVisible() && !single->MenuPopupInvert->isVisible());
    // With MultiSelect off a new tick replaces the old one, so North gives way to East.
    single->ListView->model()->setData(single->ListView->model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    QCOMPARE(single->Controller().Working(), Lines({"East=Osten"}));
    delete single;
  }

  // An items dialog's list request is answered late, while a modal window's loop that a timer
  // opened inside the wait has loaded the list again, or has deleted the dialog. The late reply
  // changes nothing: the dialog lists the second answer, and a deleted dialog is not touched.
  void aLateListReplyOfAnOvertakenLoadIsDropped_data() {
    QTest::addColumn<bool>("studio");
    QTest::addColumn<bool>("dialogGoes");
    QTest::newRow("studio, a second load") << true << false;
    QTest::newRow("studio, the dialog goes") << true << true;
    QTest::newRow("presenter, a second load") << false << false;
    QTest::newRow("presenter, the dialog goes") << false << true;
  }
  void aLateListReplyOfAnOvertakenLoadIsDropped() {
    QFETCH(bool, studio);
    QFETCH(bool, dialogGoes);
    TScriptedServer server;
    server.Answer("SHOW ITEMS", ItemsTable({{"North", "Nord"}, {"East", "Osten"}}));
    auto frame = NewSheet(studio);
    TOpenSheets open({frame.get()}, true);
    auto* f = AddFilter<model::TItemsFilter>(*frame, "TIntItemsFilter", "Regions", "Region");
    // A QPointer, so that the test can see that the dialog is gone without touching it.
    QPointer<QDialog> dialog;
    // The rest of the test works through these pointers and loadAgain, so it reads the same for
    // both programs.
    QLineEdit* find = nullptr;
    filters::TItemsFilterController* controller = nullptr;
    std::function<void()> loadAgain;
    if (studio) {
      auto* d = new studio::TWinItemsFilterForm(*f);
      QVERIFY(d->LoadFilter(nullptr));
      dialog = d, find = d->EditFind, controller = &d->Controller();
      loadAgain = [d] { d->EditFind->clear(); };  // as the user does: the list is asked again
    } else {
      auto* d = new presenter::TDesktopItemsFilterForm(*f);
      QVERIFY(d->LoadFilter(nullptr));
      dialog = d, find = d->EditFind, controller = &d->Controller();
      // The presenter's search text is reset in the controller, and the list is then loaded by
      // hand.
      loadAgain = [d] {
        d->Controller().SetFind({});
        d->LoadFilter(nullptr);
      };
    }
    QCOMPARE(int(controller->Rows().size()), 2);
    dialog->show();
    // The request with this search text gets its answer after 400 milliseconds. Other list
    // requests are answered at once with "Second", so the row shows which of the two replies was
    // used.
    server.Late("FIND=late", std::chrono::milliseconds(400), ItemsTable({{"Late"}}));
    server.Answer("SHOW ITEMS", ItemsTable({{"Second"}}));
    server.Take();
    bool modalShown = false;
    // Sets up what happens while the late request waits: a modal window opens and its loop runs
    // this function. modalShown tells afterwards that it really came to that, without which the
    // test would prove nothing.
    filters::test::InsideTheWait(
        [&] {
          if (dialogGoes)
            delete dialog.data();
          else
            loadAgain();
        },
        modalShown);
    // Starts the late request and returns when the wait is over. By then the other load, or the
    // deletion, has already happened inside it.
    find->setText("late");
    QVERIFY(modalShown);
    // The late request and, if the dialog lived on, the second load.
    QCOMPARE(int(server.Take().size()), dialogGoes ? 1 : 2);
    QVERIFY(server.Prompt.Messages.isEmpty());
    if (dialogGoes) {
      QVERIFY(!dialog);
      return;
    }
    QCOMPARE(int(controller->Rows().size()), 1);
    // The late reply came last but belongs to an older request, so its row must not replace the
    // newer one.
    QCOMPARE(controller->Rows()[0].Name, QString("Second"));
    delete dialog.data();
  }

  // The level decides how deep the tree is listed and what All picks. It is remembered between
  // dialogs unless the filter has one of its own.
  void presenterTreeDialogLevels() {
    TScriptedServer server;
    server.Answer(
        "SHOW TREE ITEMS",
        TreeTable({{"1", "Sum", "World"}, {"2", "Sum", "Europe"}, {"3", "Item", "Spain"}, {"2", "Item", "Chile"}}));
    auto frame = NewSheet(false);
    auto* f = AddFilter<model::TTreeFilter>(*frame, "TIntTreeFilter", "Areas", "Region=Areas");
    // Mars does not occur in the tree. It is there to show what becomes of an entry that the list
    // no longer knows.
    f->SetItems(Lines({"Item:Spain=", "Sum:Mars="}));
    server.Store.WriteInteger("DesktopTreeFilterForm", "Level", 2);
    server.Take();
    auto* d = new presenter::TDesktopTreeFilterForm(*f);
    QVERIFY(d->LoadFilter(nullptr));
    // The filter has no subtree, so the level is the fourth line of the request, at position 3.
    QCOMPARE(server.TakeLast().mid(3, 1), Lines({"LEVEL=2"}));
    QVERIFY(d->MenuLevels[2]->isChecked());
    QAbstractItemModelTester tester(d->ListView->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // This dialog uses a flat list, so the depth of a row is shown by blanks in front of its name.
    QCOMPARE(d->ListView->model()->index(2, 0).data().toString(), QString("      Spain"));
    QVERIFY(d->ListView->model()->index(1, 0).data(Qt::FontRole).value<QFont>().bold());
    d->show();
    d->SetLevel(1);
    QCOMPARE(server.TakeLast().mid(3, 1), Lines({"LEVEL=1"}));
    QVERIFY2(d->Controller().Rows()[2].Checked, "the ticks survive a new level");
    // At level 1 All picks the sums of that level, which is World. At level 0, without a limit, it
    // picks the items themselves, Spain and Chile.
    d->MenuAllClick();
    QCOMPARE(d->Controller().Gather(false), Lines({"Sum:World="}));
    d->SetLevel(0);
    d->MenuAllClick();
    QCOMPARE(d->Controller().Gather(false), Lines({"Item:Spain=", "Item:Chile="}));
    Shot(*d, "DesktopTreeFilterForm");
    d->ButtonOKClick();
    // In tree order; the entry the list no longer shows (Mars) is gone.
    QCOMPARE(f->Lines(), Lines({"Item:Spain=", "Item:Chile="}));
    // The level last used is written back, which the next dialog starts with.
    QCOMPARE(server.Store.ReadInteger("DesktopTreeFilterForm", "Level", -1), 0);
    // A filter's own level wins over the remembered one.
    f->SetValue("Level", 3);
    auto* three = new presenter::TDesktopTreeFilterForm(*f);
    QVERIFY(three->LoadFilter(nullptr));
    QCOMPARE(three->Level(), 3);
    // NotEmpty refuses an empty OK.
    f->SetValue("NotEmpty", true);
    // Removes the ticks so that OK meets an empty selection, which NotEmpty does not allow. The
    // dialog stays open and is deleted below.
    three->MenuDeleteClick();
    server.Prompt.Messages.clear();
    three->ButtonOKClick();
    QCOMPARE(server.Prompt.Messages, QStringList{"Filter is empty."});
    delete three;
  }

  // The counterpart to the studio's test. Here the text is typed key by key, and the attributes
  // are sorted.
  void presenterFieldAndAttributesDialogs() {
    TScriptedServer server;
    auto frame = NewSheet(false);
    auto* text = AddFilter<model::TFieldFilter>(*frame, "TIntFieldFilter", "Channel", "Channel");
    text->SetValue("FilterKind", "fkText");
    text->SetItem("Equal=Shop");
    auto* d = new presenter::TDesktopFieldFilterForm(*text);
    QVERIFY(d->LoadFilter(nullptr));
    // Ten operators, Equal once and chosen.
    QCOMPARE(d->EditCompare->count(), 10);
    QCOMPARE(d->EditCompare->currentIndex(), 0);
    QCOMPARE(d->EditString->text(), QString("Shop"));
    // Puts the cursor at the end without selecting the text. Otherwise the keys below could
    // replace "Shop" instead of adding to it.
    d->EditString->end(false);
    // The edit refuses brackets and the equals sign as they are typed, so of these four keys just
    // the x arrives.
    QTest::keyClicks(d->EditString, "[x]=");
    QCOMPARE(d->EditString->text(), QString("Shopx"));
    Shot(*d, "DesktopFieldFilterForm");
    d->ButtonOKClick();
    QCOMPARE(text->Value("Item").toString(), QString("Equal=Shopx"));
    QCOMPARE(text->ButtonText(), QString("Channel:\r\nEqual Shopx"));
    auto* n = AddFilter<model::TFieldFilter>(*frame, "TIntFieldFilter", "Amount", "Amount");
    auto* dn = new presenter::TDesktopFieldFilterForm(*n);
    QVERIFY(dn->LoadFilter(nullptr));
    QCOMPARE(dn->EditCompare->count(), 6);
    dn->EditDouble->setValue(-2.5e12);
    dn->EditCompare->setCurrentIndex(2);
    dn->ButtonOKClick();
    // The amount is written out in full, without an exponent.
    QCOMPARE(n->Value("Item").toString(), QString("Greater=-2500000000000"));

    server.Answer("SHOW DIMENSION", {{"StandardAttributes:String"}, {{"Size,colour"}}});
    auto* x = AddFilter<model::TAttributesFilter>(*frame, "TIntAttributesFilter", "Attrs", "Product");
    auto* a = new presenter::TDesktopAttributesFilterForm(*x);
    QVERIFY(a->LoadFilter(nullptr));
    // In plain character order the capital S would come before the small c, so the sorting does
    // not regard case.
    QCOMPARE(a->TreeView->item(0, 0)->text(), QString("colour"));  // sorted by name
    a->findChild<QLineEdit*>("Editcolour")->setText("Red");
    Shot(*a, "DesktopAttributesFilterForm");
    a->ButtonOKClick();
    QCOMPARE(x->Lines(), Lines({"colour=Red"}));
    QCOMPARE(x->ButtonText(), QString("Product:\r\ncolour=Red"));
  }

  // Covers the presenter's button for a single item, its picker, and the dialog that creates an
  // item.
  void presenterItemFilterAndNewItem() {
    TScriptedServer server;
    server.Answer("SHOW DIMENSION", {{"Fixed:Boolean", "Permission:String"}, {{"0", "Read"}}});
    server.Answer("SHOW ITEMS", ItemsTable({{"Berlin", "Capital"}, {"Bonn"}}));
    presenter::TIntItemFilter button;
    button.SetReference("City");
    // The button's text names the dimension first, also while nothing is selected.
    QCOMPARE(button.text(), QString("City:\r\n(None)"));
    QStringList lines;
    button.FilterQuery(lines);
    QVERIFY(lines.isEmpty());
    button.SetItem("Berlin=Capital");
    button.FilterQuery(lines);
    button.ItemQuery(lines);
    QCOMPARE(lines, Lines({"FILTER=[City].[Berlin]", "ITEM=[City].[Berlin]"}));
    QCOMPARE(button.text(), QString("City:\r\nBerlin (Capital)"));
    server.Take();
    auto* d = new presenter::TDesktopItemFilterForm(button);
    QVERIFY(d->LoadFilter());
    const auto sent = server.Take();
    // The dimension is asked before the items. Its permission is Read here, so the menu with New
    // is hidden.
    QCOMPARE(ToQ(sent[0]), Lines({"SHOW DIMENSION", "DIMENSION=[City]"}));
    QCOMPARE(ToQ(sent[1]), Lines({"SHOW ITEMS", "DIMENSION=[City]", "FIND=", "MAXRECORDS=1000"}));
    QVERIFY2(d->MenuBar->isHidden(), "no New for a dimension the user only reads");
    QCOMPARE(d->ListView->currentIndex().data().toString(), QString("Berlin (Capital)"));
    Shot(*d, "DesktopItemFilterForm");
    d->ListView->setCurrentIndex(d->ListView->model()->index(1, 0));
    d->ButtonOKClick();
    QCOMPARE(button.Item(), QString("Bonn="));

    auto* create = new presenter::TDesktopNewItemForm;
    create->LoadDimension("Region");
    // The brackets and the equals sign are refused while typing, which leaves "North" as the name.
    QTest::keyClicks(create->EditItem, "No[r]th=");
    create->EditCaptions[0]->setText("Norden");
    Shot(*create, "DesktopNewItemForm");
    create->ButtonOKClick();
    const QStringList created = server.TakeLast();
    QCOMPARE(created.mid(0, 4), Lines({"CREATE ITEM", "DIMENSION=[Region]", "ITEM=[North]", "CAPTION1=[Norden]"}));
    // The command, the dimension, the item and ten captions make 13 lines. Captions left empty are
    // sent as well, with empty brackets.
    QCOMPARE(created.size(), 13);
    QCOMPARE(created.last(), QString("CAPTION10=[]"));
    // The name is kept outside the dialog, so that the picker can ask for it after the dialog has
    // closed.
    QCOMPARE(presenter::TDesktopNewItemForm::LastCreated(), QString("North"));
    // A refusal keeps the dialog and its texts.
    server.Fail("CREATE ITEM", "Error: Item exists.");
    auto* again = new presenter::TDesktopNewItemForm;
    again->LoadDimension("Region");
    again->EditItem->setText("North");
    // Shown first, so that the check for visibility after OK means that the dialog stayed open.
    again->show();
    again->ButtonOKClick();
    QVERIFY(again->isVisible());
    QCOMPARE(server.Prompt.Messages.last(), QString("Error: Item exists."));
    delete again;
  }

  // Goes through the whole life of a settings file: refused names, saving, listing, loading and
  // deleting.
  void presenterSettingsFilesSaveListLoadDelete() {
    TScriptedServer server;
    QTemporaryDir dir;
    const QString folder = dir.filePath("Settings");
    auto frame = NewSheet(false);
    auto* f = AddFilter(*frame, "TIntItemsFilter", "Regions", "Region");
    f->SetItems(QString("North="));
    auto* save = new presenter::TDesktopSaveSettingsForm;
    save->LoadFrame(*frame, folder);
    // The folder does not exist yet. The list is then empty, and the folder is there once the
    // first file has been saved.
    QCOMPARE(save->TreeView->topLevelItemCount(), 0);
    // Blanks at both ends are taken off, so this name counts as empty. A slash would lead into
    // another folder and is refused. "  Mine  " is saved as "Mine", without an extension.
    save->EditName->setText("  ");
    save->ButtonOKClick();
    QCOMPARE(server.Prompt.Messages.last(), QString("File name is empty."));
    save->EditName->setText("a/b");
    save->ButtonOKClick();
    QCOMPARE(server.Prompt.Messages.last(), QString("Invalid file name."));
    save->EditName->setText("  Mine  ");
    save->ButtonOKClick();
    QVERIFY(QFile::exists(folder + "/Mine"));
    // A file that the dialog did not write. The list shows what lies in the folder, so it appears
    // there too.
    QFile other(folder + "/another worksheet's");
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.close();
    auto* saveAgain = new presenter::TDesktopSaveSettingsForm;
    saveAgain->LoadFrame(*frame, folder);
    QCOMPARE(saveAgain->TreeView->topLevelItemCount(), 2);
    saveAgain->EditName->setText("Second");
    Shot(*saveAgain, "DesktopSaveSettingsForm");
    delete saveAgain;
    // Changed after saving, so that loading the file has something to bring back.
    f->SetItems(QString("South="));
    auto* load = new presenter::TDesktopLoadSettingsForm;
    load->LoadFrame(*frame, folder);
    QCOMPARE(load->TreeView->topLevelItemCount(), 2);
    // Sorted without regard to case, so "another..." stands at 0 and "Mine" at 1. In plain
    // character order it would be the other way round.
    QCOMPARE(load->TreeView->topLevelItem(1)->text(0), QString("Mine"));
    Shot(*load, "DesktopLoadSettingsForm");
    server.Prompt.Messages.clear();
    load->ButtonOKClick();
    QCOMPARE(server.Prompt.Messages, QStringList{"Nothing selected."});
    load->TreeView->setCurrentItem(load->TreeView->topLevelItem(1));
    load->ButtonOKClick();
    QCOMPARE(f->Lines(), Lines({"North="}));
    auto* del = new presenter::TDesktopLoadSettingsForm;
    del->LoadFrame(*frame, folder);
    // Row 0 is the file written by hand. After the deletion the list is read again and holds one
    // entry.
    del->TreeView->setCurrentItem(del->TreeView->topLevelItem(0));
    del->MenuSettingsDeleteClick();
    QCOMPARE(del->TreeView->topLevelItemCount(), 1);
    delete del;
  }

  // Every text the dialogs show has its German text in both programs.
  void everyDialogSpeaksGerman() {
    TScriptedServer server;
    auto studioFrame = NewSheet(true), presenterFrame = NewSheet(false);
    // Builds each dialog in one language and returns the texts it shows, keyed so that the same
    // text can be found again in the other language. The language is set before the dialogs are
    // made, because they take their texts then.
    auto texts = [&](bool iGerman) {
      std::map<QString, QString> all;
      auto merge = [&all](QWidget* iDialog) { widgets::testing::MergeShownTexts(all, iDialog); };
      studio::ApplyStudioLanguage(iGerman ? 0 : -1);
      auto* si = AddFilter<model::TItemsFilter>(*studioFrame, "TIntItemsFilter", "I", "Region");
      merge(new studio::TWinItemsFilterForm(*si));
      merge(new studio::TWinItemsFilterDayForm(*si));
      merge(new studio::TWinTreeFilterForm(*AddFilter<model::TTreeFilter>(*studioFrame, "TIntTreeFilter", "T", "R=T")));
      auto* sf = AddFilter<model::TFieldFilter>(*studioFrame, "TIntFieldFilter", "F", "Amount");
      auto* fd = new studio::TWinFieldFilterForm(*sf);
      fd->LoadFilter(nullptr);
      merge(fd);
      merge(new studio::TWinAttributesFilterForm(
          *AddFilter<model::TAttributesFilter>(*studioFrame, "TIntAttributesFilter", "A", "Product")));
      merge(new studio::TWinItemFilterForm("City"));
      merge(new studio::TWinDistributionFilterForm("City"));
      studio::TIntItemFilter button;
      merge(new studio::TWinItemFilterDayForm(button));
      // The presenter chooses its language by ID, while the studio loads a table of texts. The
      // studio's table is cleared so that it cannot help out with the presenter's texts.
      model::Languages().ClearKeyed();
      model::Languages().SetID(iGerman ? "DE" : "EN");
      auto* pi = AddFilter<model::TItemsFilter>(*presenterFrame, "TIntItemsFilter", "I", "Region");
      merge(new presenter::TDesktopItemsFilterForm(*pi));
      merge(new presenter::TDesktopTreeFilterForm(
          *AddFilter<model::TTreeFilter>(*presenterFrame, "TIntTreeFilter", "T", "R=T")));
      auto* pf = AddFilter<model::TFieldFilter>(*presenterFrame, "TIntFieldFilter", "F", "Amount");
      auto* pfd = new presenter::TDesktopFieldFilterForm(*pf);
      pfd->LoadFilter(nullptr);
      merge(pfd);
      merge(new presenter::TDesktopAttributesFilterForm(
          *AddFilter<model::TAttributesFilter>(*presenterFrame, "TIntAttributesFilter", "A", "Product")));
      presenter::TIntItemFilter pbutton;
      merge(new presenter::TDesktopItemFilterForm(pbutton));
      merge(new presenter::TDesktopNewItemForm);
      merge(new presenter::TDesktopLoadSettingsForm);
      merge(new presenter::TDesktopSaveSettingsForm);
      model::Languages().SetID("EN");
      // The second call makes filters with the same names again, so those of the first have to be
      // gone.
      for (model::TComponent* c : studioFrame->Children()) delete c;
      for (model::TComponent* c : presenterFrame->Children()) delete c;
      return all;
    };
    auto english = texts(false);
    // The calendar's names of days and months are the locale's, numbers are data.
    std::erase_if(english, [](const auto& iText) {
      bool number = false;
      iText.second.toInt(&number);
      return number || iText.first.contains("Calendar") || iText.first.contains("qt_calendar");
    });
    const auto german = texts(true);
    // The words in the list are the same in both languages or are names used by this test, so they
    // may stay as they are.
    const QStringList left =
        widgets::testing::Untranslated(english, german, {"OK", "Filter", "<", ">", "Name", "Amount", "Region"});
    QVERIFY2(left.isEmpty(), qPrintable(left.join(" | ")));
    // Every literal of the filter code has its German text in both programs.
    QStringList missing;
    const QStringList folders{ZELQ_SOURCE_DIR "/common/widgets/filters", ZELQ_SOURCE_DIR "/common/model/src",
                              ZELQ_SOURCE_DIR "/studio/components/filters", ZELQ_SOURCE_DIR "/presenter/filters"};
    for (const QString& text : widgets::testing::TranslatedLiterals(folders)) {
      studio::ApplyStudioLanguage(0);
      // LnStr returns the text itself when it knows no translation, so an unchanged text counts as
      // missing. The exceptions below are spelled alike in German.
      const bool studioGerman = model::LnStr(text) != text;
      model::Languages().ClearKeyed();
      model::Languages().SetID("DE");
      const bool presenterGerman = model::LnStr(text) != text;
      model::Languages().SetID("EN");
      if ((!studioGerman || !presenterGerman) && text != "Filter" && text != "Name") missing << text;
    }
    // The language is global. It is set back before the check, because a failing QVERIFY2 leaves
    // the function at once, and later tests would run in German.
    studio::ApplyStudioLanguage(-1);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(" | ")));
  }

  // Every literal of the studio's filter code has its Russian text too.
  void everyStudioTextHasItsRussianText() {
    QStringList missing;
    const QStringList folders{ZELQ_SOURCE_DIR "/common/widgets/filters", ZELQ_SOURCE_DIR "/common/model/src",
                              ZELQ_SOURCE_DIR "/studio/components/filters"};
    // Language 1 is the studio's Russian, 0 its German, and -1 returns to the built-in English.
    studio::ApplyStudioLanguage(1);
    for (const QString& text : widgets::testing::TranslatedLiterals(folders))
      if (model::LnStr(text) == text && text != "OK") missing << text;
    studio::ApplyStudioLanguage(-1);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(" | ")));
  }

  // The demonstration database's start worksheets hold a filter panel of every kind, each filter
  // tied to a data component.
  void demoWorksheetsShowTheirFilters() {
    for (bool studio : {true, false}) {
      QFile file(ZELQ_SOURCE_DIR "/demo/Files/" + QString(studio ? "Studio" : "App") + "/Start");
      QVERIFY(file.open(QIODevice::ReadOnly));
      const QString text = QString::fromUtf8(file.readAll());
      // Takes the name of the worksheet from its first line: the second word, up to the colon.
      // With it the text written below can match the file from the start.
      auto frame = NewSheet(studio, text.section(' ', 1, 1).section(':', 0, 0));
      QVERIFY(frame->FromText(text));
      // Reading and writing again must give the same file, so opening and saving a demonstration
      // worksheet changes nothing in it.
      QCOMPARE(frame->ToText(), text);
      QStringList kinds;
      for (model::TComponent* c : frame->Tree())
        if (qobject_cast<TFilterComponent*>(c)) kinds << c->ClassName();
      QCOMPARE(kinds, Lines({"TIntItemsFilter", "TIntTreeFilter", "TIntFieldFilter", "TIntAttributesFilter"}));
      // Each narrows at least one data component: a filter that nothing lists would change nothing.
      QStringList used;
      // A data component lists its filters under Filters, one map each with the Name. Components
      // without that property add nothing.
      for (model::TComponent* c : frame->Tree())
        for (const QVariant& f : c->Value("Filters").toList()) used << f.toMap().value("Name").toString();
      for (model::TComponent* c : frame->Tree())
        if (qobject_cast<TFilterComponent*>(c)) QVERIFY2(used.contains(c->Name()), qPrintable(c->Name()));
      auto* panel = qobject_cast<model::TTableFilterPanel*>(frame->FindComponent("TableFilterSales"));
      QVERIFY(panel);
      QCOMPARE(panel->Controls().size(), std::size_t(2));
      QVERIFY(panel->Controls()[0] && panel->Controls()[1]);
      widgets::TWorksheetView view(*frame, studio ? studio::StudioGui() : presenter::PresenterGui());
      view.resize(1000, 700);
      // The view lays out its widgets when it is flushed, so this has to come after the size is
      // set.
      view.Flush();
      Shot(view, studio ? "StudioStart" : "AppStart");
    }
  }

  // ---- faces and the driver ----

  void facesShowTheFilterAndTheDriverAsksIt() {
    // Checks that the widget of a filter follows its selection and that the test driver can read
    // the filter's query from outside.
    TScriptedServer server;
    for (bool studio : {true, false}) {
      auto frame = NewSheet(studio);
      auto* f = AddFilter(*frame, "TIntItemsFilter", "Regions", "Region");
      f->SetItems(Lines({"North=", "East="}));
      // The two programs store a colour differently: the presenter's value has its top byte set
      // and is therefore kept as a negative 32-bit number.
      f->SetValue("Color", studio ? qlonglong(0x00E0F0FF) : qlonglong(qint32(0xFFE0F0FF)));
      auto* field = AddFilter(*frame, "TIntFieldFilter", "Amount", "Amount");
      field->SetItems(QString("Less=10"));
      widgets::TWorksheetView view(*frame, studio ? studio::StudioGui() : presenter::PresenterGui());
      // The driver finds a window by this name, which is the first part of the path in the query
      // below.
      view.setObjectName(studio ? "StudioSheet" : "PresenterSheet");
      view.resize(420, 220);
      view.show();
      view.Flush();
      auto* face = view.findChild<QAbstractButton*>("Regions");
      QVERIFY(face);
      // A command link shows the selection as a description beside an image. The other face has
      // one text for everything, with the dimension on top.
      if (auto* link = qobject_cast<filters::TCommandLinkFace*>(face)) {
        QCOMPARE(link->Image(), 186);
        QCOMPARE(link->Description(), QString("East\r\nNorth"));
      } else {
        QCOMPARE(face->text(), QString("Region:\r\nEast\r\nNorth"));
      }
      f->SetItems(QString());
      // The face takes over a change when events are handled, not inside SetItems.
      QApplication::processEvents();
      if (auto* link = qobject_cast<filters::TCommandLinkFace*>(face)) QCOMPARE(link->Image(), 185);
      f->SetItems(QString("North="));
      Shot(view, studio ? "StudioFilterFaces" : "PresenterFilterFaces");
      widgets::TUiTestDriver driver;
      const QJsonObject answer =
          driver.Execute(QString("query ") + (studio ? "StudioSheet" : "PresenterSheet") + "/Regions");
      QVERIFY(answer["ok"].toBool());
      QCOMPARE(answer["lines"].toArray().first().toString(), QString("FILTER=[Region].[North]"));
      QCOMPARE(answer["queryLine"].toString(), QString("[Region].[North]"));
      QCOMPARE(answer["inputQuery"].toArray().first().toString(), QString("ITEM=[Region].[North]"));
      // The worksheet itself is not a filter, so a query without the name of a component has to
      // fail.
      QVERIFY(!driver.Execute("query " + view.objectName())["ok"].toBool());
    }
  }
};

// QTEST_MAIN builds the application object that the widgets need and then runs the tests above.
QTEST_MAIN(FiltersTest)
#include "FiltersTest.moc"
