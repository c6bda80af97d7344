// Direct values: their words, the links of tiles against a data component that answers from a
// result table, the display formats of the links' texts, the cell windows' parts and the cache
// of the spreadsheets.
#include <QtTest>

#include "zelq/client/DirectValue.h"
#include "zelq/model/Direct.h"
#include "zelq/model/DirectCache.h"
#include "zelq/model/Frame.h"
#include "zelq/model/PropertyTarget.h"
#include "zelq/model/Vocabulary.h"

using namespace zelq;
using namespace zelq::model;
using client::dkCount;
using client::dkNone;
using client::dkSum;
using client::dkValue;
using client::TValue;

namespace {

// A data component as the grid components answer: from its last result table, by the data
// table's rule; "#Inactive" without one.
class TSource : public TComponent, public IDirectValueSource {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IDirectValueSource)
public:
  using TComponent::TComponent;
  std::shared_ptr<client::TCommandTable> Table;
  // Counts the questions, so a test can tell a link that asked nothing from one that got an empty
  // answer.
  int Asked = 0;
  TValue DirectValue(TDirectKind iKind, const QString& iField, const QStringList& iFilters,
                     bool iUseName) const override {
    // The interface makes the method const, yet the counter has to change. The cast is defined
    // behaviour because the registry creates these objects as non-const.
    ++const_cast<TSource*>(this)->Asked;
    std::vector<std::string> lines;
    for (const QString& f : iFilters) lines.push_back(f.toStdString());
    return client::DirectTableValue(Table.get(), iKind, iField.toStdString(), lines, iUseName);
  }
  // This method and the other stubs exist to satisfy the interface; the links under test use
  // DirectValue.
  TValue DirectRecord(const QString&, int) const override { return {}; }
  TValue DirectRecordCount() const override { return client::DirectRecordCount(Table.get()); }
  QStringList DirectFields(const QStringList&) const override { return {}; }
  QString DirectTable() const override { return "Sales"; }
  void OpenDirect(TDirectTarget, const QString&, int, int) override {}
};

// Built at the first call and kept until the program ends, so frames and components may go on
// referring to its classes.
TClassRegistry& Registry() {
  static TClassRegistry r = [] {
    TClassRegistry reg;
    // Has no creator, so Add cannot make one; the tests construct their frames directly.
    reg.Register({"TIntFrame", "Worksheet", "", {IntegerProperty("Version", 1)}, nullptr});
    TComponentClass source{"TIntTableView", "Table", "", ComponentVocabulary(),
                           [](const TComponentClass& c, QObject* p) { return new TSource(c, p); }};
    reg.Register(source);
    TComponentClass tile{"TIntTilesItemHolder", "Tile", "", ComponentVocabulary(),
                         [](const TComponentClass& c, QObject* p) { return new TComponent(c, p); }};
    // Only the tile class gets the link's rows, under the same path that linkRows later reads and
    // writes.
    Append(tile.Properties, DirectLinkProperties("Text1Link"));
    reg.Register(tile);
    TComponentClass plain{"TIntLabel", "Label", "", ComponentVocabulary(),
                          [](const TComponentClass& c, QObject* p) { return new TComponent(c, p); }};
    reg.Register(plain);
    return reg;
  }();
  return r;
}

// iClass must be registered with a creator, since neither the lookup nor the creator is tested
// before use. The new component becomes a child of iParent, which is passed as its parent.
TComponent* Add(TComponent& iParent, const QString& iClass, const QString& iName) {
  const TComponentClass* c = Registry().Find(iClass);
  TComponent* comp = c->Create(*c, &iParent);
  comp->SetName(iName);
  return comp;
}

// The regions are written as name=caption, which lets filters be tested by either part. North
// occurs twice, so its sum is 1000.25 + 1.0 = 1001.25, and all three records give 1235.4.
std::shared_ptr<client::TCommandTable> SalesTable() {
  auto t = std::make_shared<client::TCommandTable>();
  t->AddField({"Region", client::ftString});
  t->AddField({"Sales", client::ftDouble});
  t->AddRecord({TValue("North=Nord"), TValue(1000.25)});
  t->AddRecord({TValue("South=Süd"), TValue(234.15)});
  t->AddRecord({TValue("North=Nord"), TValue(1.0)});
  return t;
}

}  // namespace

class DirectTest : public QObject {
  Q_OBJECT
private slots:
  // The expected texts use a comma for thousands and a point for decimals, so the locale is fixed
  // instead of taken from the machine.
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

  void words() {
    QCOMPARE(DirectKindToText(dkSum), QString("Sum"));
    // A number outside the enum still gives a word, None, instead of an empty text.
    QCOMPARE(DirectKindToText(TDirectKind(9)), QString("None"));
    const struct {
      const char* Text;
      TDirectKind Kind;
    } kinds[] = {{"None", dkNone},  {"Value", dkValue}, {"Sum", dkSum}, {"Count", dkCount},
                 {"value", dkNone}, {" Sum", dkNone},   {"", dkNone}};
    // Words are matched exactly: another case or a leading blank gives None.
    for (const auto& k : kinds) QCOMPARE(TextToDirectKind(k.Text), k.Kind);
    const struct {
      const char* Text;
      TDirectKind Kind;
      bool Raw;
    } fields[] = {{"Value", dkValue, true},
                  {"ValueFormat", dkValue, false},
                  {"Sum", dkSum, true},
                  {"SumFormat", dkSum, false},
                  {"Count", dkCount, true},
                  {"CountFormat", dkCount, false},
                  {"valueformat", dkNone, true},
                  {"None", dkNone, true},
                  {"NoneFormat", dkNone, true},
                  {"Value Format", dkNone, true},
                  {"", dkNone, true}};
    for (const auto& f : fields) {
      // The start values differ from the None and true that a wrong name must give, so a parser
      // that left its outputs untouched would be noticed.
      TDirectKind kind = dkSum;
      bool raw = false;
      ParseDirectFieldName(f.Text, kind, raw);
      QVERIFY2(kind == f.Kind && raw == f.Raw, f.Text);
      QCOMPARE(DirectFieldKind(f.Text), f.Kind);
      // The way back is tested only for real kinds, since several wrong spellings share None and
      // could not be restored.
      if (f.Kind != dkNone) QCOMPARE(DirectFieldName(f.Kind, f.Raw), QString(f.Text));
    }
    QCOMPARE(DirectFieldName(dkNone, false), QString("None"));
    QCOMPARE(DirectKindOfIdent(DirectKindIdent(dkCount)), dkCount);
    // The identifier form and the plain word are separate vocabularies: the word Count is not
    // taken as an identifier.
    QCOMPARE(DirectKindOfIdent("Count"), dkNone);
  }

  void displayFormats() {
    // The cases fix the rules of the format. A half rounds up, as 1234.5 gives 1,235, and -0.2
    // rounds to 0 without a minus sign. A 0 forces a digit where # drops it: 0.25 gives .25 with
    // #.##. The per cent sign is plain text and does not multiply. Sections divided by semicolons
    // serve positive, negative and zero values, and the negative section supplies its own sign,
    // here the brackets.
    const struct {
      const char* Format;
      double Value;
      const char* Text;
    } cases[] = {
        {"#,##0", 1234.4, "1,234"},
        {"#,##0", 1234.5, "1,235"},
        {"#,##0", -1234567.0, "-1,234,567"},
        {"#,##0", -0.2, "0"},
        {"#,##0.0", 0.05, "0.1"},
        {"#,##0.00", 1234.5, "1,234.50"},
        {"#,##0.0000", 1234.5, "1,234.5000"},
        {"#,##0 %", 12.0, "12 %"},
        {"#,##0.00 %", 0.5, "0.50 %"},
        {"0.##", 1.5, "1.5"},
        {"0.##", 2.0, "2"},
        {"#.##", 0.25, ".25"},
        {"000", 7.0, "007"},
        {"\"EUR \"#,##0", 1500.0, "EUR 1,500"},
        {"#,##0;(#,##0)", -5.0, "(5)"},
        {"#,##0;(#,##0);\"nil\"", 0.0, "nil"},
        {"Text", 3.0, "Text"},
        {"", 1234.5, "1234.5"},
    };
    for (const auto& c : cases) QCOMPARE(FormatDisplayNumber(c.Format, c.Value), QString(c.Text));
    // The user's separators.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(FormatDisplayNumber("#,##0.00", 1234.5), QString("1.234,50"));
    // The default locale belongs to the whole process, so it is put back for the checks and slots
    // that follow.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Numbers go through the format whatever their type. Null gives an empty text, while strings
    // and truth values pass by the format, so an error text stays readable.
    QCOMPARE(DirectValueText(TValue(std::int32_t(1234)), "#,##0.0"), QString("1,234.0"));
    QCOMPARE(DirectValueText(TValue(), "#,##0"), QString());
    QCOMPARE(DirectValueText(TValue("#Inactive"), "#,##0"), QString("#Inactive"));
    QCOMPARE(DirectValueText(TValue(true), "#,##0"), QString("True"));
  }

  // A tile's link against a table view of the same worksheet.
  void linkUpdates() {
    TFrame frame(*Registry().Find("TIntFrame"), Registry(), 20);
    auto* source = static_cast<TSource*>(Add(frame, "TIntTableView", "Sales"));
    // An ordinary label without the data interface; the end of this slot uses it as a target that
    // exists but cannot answer.
    Add(frame, "TIntLabel", "Costs");
    TIntDirectLink link;
    link.Owner = &frame;
    link.Name = "Sales";
    link.Field = "Sales";
    QCOMPARE(link.Caption(), QString());  // no kind: no caption, whatever it names
    link.Update();
    // Without a kind the link does not even ask its source.
    QCOMPARE(source->Asked, 0);
    link.Kind = dkSum;
    QCOMPARE(link.Caption(), QString("Sales=Sales"));
    // Inactive: the error text is the text.
    link.Update();
    QCOMPARE(link.Text, QString("#Inactive"));
    source->Table = SalesTable();
    const struct {
      const char* Name;
      bool Updates;
    } names[] = {{"sales ", true}, {"", true}, {"Costs", false}, {"SALES", true}};
    // A name passed to Update limits it to links on that component. Case and the blank at the end
    // are ignored, an empty name reaches the link too, and Costs leaves it alone.
    for (const auto& n : names) {
      // A marker no update would produce, so a change of the text proves that the link was
      // refreshed.
      link.Text = "old";
      link.Update(n.Name);
      QCOMPARE(link.Text != "old", n.Updates);
    }
    // No format has been set on the link, and 1235.4 still comes out grouped and without decimals.
    // The value itself keeps its fraction.
    QCOMPARE(link.Text, QString("1,235"));
    QCOMPARE(link.Value, TValue(1235.4));
    // Filters by caption, then by item name; a value and a count.
    link.Filters = {"Region=Nord"};
    link.Update();
    // The caption Nord matches two records: 1000.25 + 1.0 = 1001.25, shown as 1,001.
    QCOMPARE(link.Text, QString("1,001"));
    // From here on filters compare the name before the equals sign, so South finds the record
    // whose caption is Süd.
    link.UseName = true;
    link.Filters = {"Region=South"};
    link.Kind = dkValue;
    link.Format = "#,##0.00";
    link.Update();
    QCOMPARE(link.Text, QString("234.15"));
    link.Kind = dkCount;
    link.Filters.clear();
    link.Update();
    // The count comes as an integer, yet its text has two decimals because the format set before
    // still applies.
    QCOMPARE(link.Value, TValue(std::int32_t(3)));
    QCOMPARE(link.Text, QString("3.00"));
    link.Kind = dkValue;
    link.Field = "Margin";
    link.Update();
    QCOMPARE(link.Text, QString("#FieldNotFound: Margin"));
    // A component that is no data component gives Null; one that does not exist keeps the last.
    link.Name = "Costs";
    link.Update();
    QVERIFY(link.Value.IsNull());
    QCOMPARE(link.Text, QString());
    // Markers for the last case: a name that finds no component must leave both the text and the
    // value as they were.
    link.Text = "kept";
    link.Value = TValue(7.0);
    link.Name = "Nothing";
    link.Update();
    QCOMPARE(link.Text, QString("kept"));
    QCOMPARE(link.Value, TValue(7.0));
  }

  // The link's six rows under its path: written with the owner, read back, one undo step.
  void linkRows() {
    TFrame frame(*Registry().Find("TIntFrame"), Registry(), 20);
    frame.SetName("Frame");
    TComponent* tile = Add(frame, "TIntTilesItemHolder", "Tile");
    TIntDirectLink link;
    link.Name = "Sales";
    link.Kind = dkSum;
    link.Field = "Sales";
    link.Filters = {"Region=North", "Year=2026"};
    link.UseName = true;
    link.Format = "#,##0.00";
    const TInspectorTarget target(tile);
    // The first call changes rows and returns true. The second finds the same values and returns
    // false, and the undo count of 1 shows that all six rows form one step.
    QVERIFY(link.Write(target, "Text1Link"));
    QVERIFY(!link.Write(target, "Text1Link"));
    QCOMPARE(frame.UndoCount(), 1);
    const QString text = frame.ToText();
    // Compared as a whole, so the test also fixes the order of the rows, the indentation, the line
    // ends and the suffix of the string list.
    QCOMPARE(text, QString("object Frame: TIntFrame\r\n"
                           "  object Tile: TIntTilesItemHolder\r\n"
                           "    Text1Link.Name = 'Sales'\r\n"
                           "    Text1Link.Kind = dkSum\r\n"
                           "    Text1Link.Field = 'Sales'\r\n"
                           "    Text1Link.Filters.Strings = (\r\n"
                           "      'Region=North'\r\n"
                           "      'Year=2026')\r\n"
                           "    Text1Link.UseName = True\r\n"
                           "    Text1Link.Format = '#,##0.00'\r\n"
                           "  end\r\n"
                           "end\r\n"));
    TFrame again(*Registry().Find("TIntFrame"), Registry(), 20);
    again.SetName("Frame");
    QVERIFY(again.FromText(text));
    // Writing what was read must give the same text, which shows that no row was lost or altered
    // on the way.
    QCOMPARE(again.ToText(), text);
    TIntDirectLink read;
    read.Read(TInspectorTarget(again.FindComponent("Tile")), "Text1Link");
    QCOMPARE(read.Caption(), QString("Sales=Sales"));
    QCOMPARE(read.Filters, link.Filters);
    QVERIFY(read.UseName);
    QCOMPARE(read.Format, QString("#,##0.00"));
    // The inspector's row: the caption, which nobody writes.
    QCOMPARE(tile->Value("Text1Link").toString(), QString("Sales=Sales"));
    QVERIFY(!frame.SetProperty(*tile, "Text1Link", QString("x")));
    TIntDirectLink none;
    // Writing an empty link takes the rows back to their defaults, and defaults get no line in the
    // text.
    QVERIFY(none.Write(target, "Text1Link"));
    QCOMPARE(tile->Value("Text1Link").toString(), QString());
    QVERIFY(!frame.ToText().contains("Text1Link"));
    QVERIFY(frame.Undo());
    // The tile is looked up by name again, so the check does not depend on Undo keeping the same
    // object.
    QCOMPARE(frame.FindComponent("Tile")->Value("Text1Link.Kind").toString(), QString("dkSum"));
  }

  void windowParts() {
    TDirectWindow w;
    DirectWindowParts({{"fkDimension", true, "Region", "North=Nord"},
                       {"fkDouble", false, "sales", ""},
                       {"fkDimension", false, "Year", "2026"},
                       {"fkString", true, "Comment", "x"},
                       {"fkDimension", true, "Month", "Jan"},
                       {"fkCalcDouble", true, "Margin", "1"},
                       {"fkCalcString", true, "Note", ""}},
                      w);
    // Only dimensions flagged true enter the caption and the filters, and of North=Nord only the
    // part after the equals sign. Year is flagged false and appears nowhere. The other entries
    // become fields whatever their flag, with sales moved from first to last.
    QCOMPARE(w.Caption, QString("Nord/Jan"));
    QCOMPARE(w.Filters, (QStringList{"Region=Nord", "Month=Jan"}));
    QCOMPARE(w.Fields, (QStringList{"Comment", "Margin", "Note", "sales"}));
    // Without a hook there is nobody to open the window, and the call reports that with false.
    QVERIFY(!OpenDirectWindow(w));
    QStringList opened;
    SetDirectWindowHook([&](const TDirectWindow& iWindow) { opened << iWindow.Caption; });
    QVERIFY(OpenDirectWindow(w));
    QCOMPARE(opened, QStringList{"Nord/Jan"});
    // The hook is shared by the whole program and refers to the local list above, so it must be
    // removed before the slot ends.
    SetDirectWindowHook({});
  }

  void cacheBuckets() {
    TIntDirectCache cache(1024);
    QCOMPARE(cache.Count(), 1024);
    const struct {
      const char* Key;
      // The hash starts at 5381, and each character multiplies it by 33 and adds its code, with a
      // counted as A. For A this gives 5381 × 33 + 65 = 177638, which falls into bucket 177638 %
      // 1024 = 486.
      std::uint32_t Hash;
    } hashes[] = {{"", 5381u}, {"A", 5381u * 33 + 65}, {"a", 5381u * 33 + 65}, {"AB", (5381u * 33 + 65) * 33 + 66}};
    for (const auto& h : hashes) {
      QCOMPARE(TIntDirectCache::KeyHash(QString(h.Key)), h.Hash);
      QCOMPARE(cache.Hash(QString(h.Key)), int(h.Hash % 1024));
    }
    // A long key wraps in unsigned arithmetic.
    const QString wide(1000, 'Z');
    // Must be unsigned with 32 bits: overflow then wraps by definition, where a signed number
    // would have none defined.
    std::uint32_t h = 5381;
    for (int i = 0; i < 1000; ++i) h = h * 33 + 'Z';
    QCOMPARE(TIntDirectCache::KeyHash(wide), h);
    QCOMPARE(cache.Hash(wide), int(h % 1024));
    // A count of 0 is raised to 1, since the bucket is found by a remainder and needs a divisor.
    QCOMPARE(TIntDirectCache(0).Count(), 1);
    // Only a to z fold.
    QVERIFY(TIntDirectCache::KeyHash(QString("ä")) != TIntDirectCache::KeyHash(QString("Ä")));
  }

  void cacheEntries() {
    TIntDirectCache cache(7);
    QVariant v;
    QVERIFY(!cache.Load(u"Sales", v));
    QVERIFY(!v.isValid());
    cache.Save("a", "Sales", true, 1.5);
    // The same key in another case does not replace the first entry; both are kept, and Load finds
    // the earlier one.
    cache.Save("A", "SALES", true, 2.5);
    QCOMPARE(cache.EntryCount(), 2);
    QVERIFY(cache.Load(u"sales", v));
    QCOMPARE(v.toDouble(), 1.5);  // the older one
    cache.Save("B", "Count", true, 3);
    cache.Save("B", "Filter", false, QString("Region"));
    cache.Save("C", "Text", false, QString("x"));
    cache.Save("A", "Other", false, 4);
    // A's entries and every unstable entry go; B's stable one stays.
    cache.Clear("a");
    // Six entries were saved. Three belong to A, and Filter and Text are unstable, which leaves
    // Count alone.
    QCOMPARE(cache.EntryCount(), 1);
    QVERIFY(cache.Load(u"count", v));
    QCOMPARE(v.toInt(), 3);
    QVERIFY(!cache.Load(u"Sales", v) && !cache.Load(u"Filter", v));
    // Shared tables: what one saves the other finds; a full clear empties both.
    TIntDirectCache other(3);
    // The second cache gives up its own 3 buckets for the 7 of the first. They are shared and not
    // copied, as the next save shows.
    other.Assign(cache);
    QCOMPARE(other.Count(), 7);
    other.Save("D", "New", true, 9);
    QVERIFY(cache.Load(u"NEW", v));
    // A null name clears everything, stable entries included, and so does the call without an
    // argument below.
    cache.Clear(QString());
    QCOMPARE(other.EntryCount(), 0);
    cache.Save("E", "x", true, 1);
    cache.Clear();
    QCOMPARE(other.EntryCount(), 0);
  }

  // One bucket holding the keys of two components, of many lengths, interleaved: a named
  // clear leaves every other key readable with its own value, and the bucket takes new keys.
  void cacheClearKeepsTheOtherKeys() {
    // A single bucket forces all keys together, so removing some of them has to leave the
    // neighbours intact.
    TIntDirectCache cache(1);
    // The run of x changes the length from key to key and the number at the end keeps them
    // different: 7 gives Keyxxx7.
    const auto key = [](int i) { return QString("Key%1").arg(QString(i % 5 + 1, QChar('x'))) + QString::number(i); };
    // Multiples of 3 belong to Gone and multiples of 7 are unstable, so both reasons for removal
    // are mixed through the bucket.
    for (int i = 0; i < 40; ++i) cache.Save(i % 3 == 0 ? "Gone" : "Kept", key(i), i % 7 != 0, i);
    cache.Clear("gone");
    for (int i = 0; i < 40; ++i) {
      QVariant v;
      const bool kept = i % 3 != 0 && i % 7 != 0;
      // Asked in lower case, so the folding of letters is tested on the keys that remain as well.
      QCOMPARE(cache.Load(key(i).toLower(), v), kept);
      if (kept) QCOMPARE(v.toInt(), i);
    }
    cache.Save("Gone", "Back", true, 99);
    QVariant v;
    QVERIFY(cache.Load(u"BACK", v) && v.toInt() == 99);
    QVERIFY(cache.Load(key(1), v) && v.toInt() == 1);
    // Of 40 keys 14 belong to Gone, and 7, 14, 28 and 35 go as unstable: 40 - 14 - 4 = 22, plus
    // the new one.
    QCOMPARE(cache.EntryCount(), 22 + 1);
  }
};

// Runs on a plain core application, since nothing here draws and no window system is needed.
QTEST_GUILESS_MAIN(DirectTest)
#include "DirectTest.moc"
