/*
 * Loads small tables into TGroupTree and compares the groups, members, summaries and footers with
 * written-out lists, with a plain reference calculation, or with a second tree loaded afresh.
 * Sales() supplies the usual table, Options() its column kinds, and Dump() flattens a loaded tree
 * into lines so that one comparison covers the whole result. Several tests load the same tree
 * repeatedly, because a tree keeps groups and passing records from one load to the next and must
 * still give what a new tree gives. The last test puts TGroupTreeModel over a loaded tree, where
 * each later load has to be followed by Reset().
 */
#include <QAbstractItemModelTester>
#include <QtTest>
#include <cctype>
#include <cmath>
#include <map>

#include "zelq/base/NumberText.h"
#include "zelq/data/GroupTree.h"
#include "zelq/data/GroupTreeModel.h"

using namespace zelq;
using data::TFieldCondition;
using data::TGroupTree;
using data::TGroupTreeOptions;
using data::TSummaryItem;

// Before its first use as a test column: the release build instantiates the type at that point.
Q_DECLARE_METATYPE(TGroupTreeOptions)

namespace {

// Region (dimension), Product (text), Amount and Quantity (numbers, Quantity with a Null).
std::shared_ptr<client::TCommandTable> Sales() {
  auto t = std::make_shared<client::TCommandTable>();
  t->AddField({"Region", client::ftString});
  t->AddField({"Product", client::ftString});
  t->AddField({"Amount", client::ftDouble});
  t->AddField({"Quantity", client::ftDouble});
  auto rec = [&](const char* r, const char* p, double a, client::TValue q) {
    t->AddRecord({client::TValue(r), client::TValue(p), client::TValue(a), q});
  };
  // The amounts are distinct powers of two, so a sum tells which records went into it: 35 is 1 + 2
  // + 32, records 1, 3 and 5. The quantities work the same way. Changing a value or the order of
  // the records changes the expected results of most tests below.
  rec("S=South", "beta", 4, client::TValue(1.0));
  rec("N=North", "Alpha", 1, client::TValue(2.0));
  rec("S=South", "alpha", 8, client::TValue(4.0));
  rec("N=North", "Gamma", 2, client::TValue());
  rec("W=West", "Beta", 16, client::TValue(8.0));
  rec("N=North", "beta", 32, client::TValue(16.0));
  return t;
}

// The starting point most tests vary: one kind per field, in field order, with no grouping,
// sorting or filter set.
TGroupTreeOptions Options() {
  TGroupTreeOptions o;
  o.Kinds = {data::vkDimension, data::vkText, data::vkNumber, data::vkNumber};
  return o;
}

// Leaves the calculation members at their defaults, so the item is a plain summary. Counts are
// given field -1, as they need no field.
TSummaryItem Item(data::TSummaryKind iKind, int iField) {
  TSummaryItem i;
  i.Kind = iKind;
  i.Field = iField;
  return i;
}

// Without iFormat the column gets an empty function, so a caller that wants a fixed number format
// has to pass one.
data::TGroupTreeModel::TColumn Col(int iField, const char* iHeader, data::TViewKind iKind,
                                   std::function<QString(double)> iFormat = {}) {
  data::TGroupTreeModel::TColumn c;
  c.Field = iField;
  c.Header = iHeader;
  c.Kind = iKind;
  c.Format = std::move(iFormat);
  return c;
}

// NaN is written as "-", and other values with QString::number's default of six significant
// digits: 35 / 18 gives 1.94444.
QString Number(double v) { return std::isnan(v) ? "-" : QString::number(v); }

// The tree depth first: "G<level> key (records) s1 s2 …" for groups, "R<record>" for records,
// "F<record>" for fixed ones; the footer's summaries last.
QStringList Dump(const TGroupTree& t) {
  QStringList out;
  for (int i = 0; i < t.FixedCount(); ++i) out << QString("F%1").arg(t.Fixed(i));
  std::function<void(int)> walk = [&](int g) {
    // Node 0 is the root that holds everything and is no group itself, so it gets no line. It
    // still has members when nothing groups the records.
    if (g > 0) {
      std::string s;
      // KeyText gets a scratch string to work with, and its result is copied at once, before the
      // scratch string goes out of scope.
      QString line = QString("G%1 %2 (%3)")
                         .arg(t.Level(g))
                         .arg(QString::fromStdString(std::string(t.KeyText(g, s))))
                         .arg(t.RecordCount(g));
      for (int i = 0; i < t.GroupSummaryCount(); ++i) line += " " + Number(t.GroupSummary(g, i));
      out << line;
    }
    for (int c = 0; c < t.ChildCount(g); ++c) walk(t.Child(g, c));
    QStringList members;
    for (int m = 0; m < t.MemberCount(g); ++m) members << QString("R%1").arg(t.Member(g, m));
    // Nodes without members add no line, so a tree whose records are all filtered out dumps as an
    // empty list.
    if (!members.isEmpty()) out << members.join(" ");
  };
  walk(0);
  QStringList footer;
  for (int i = 0; i < t.FooterSummaryCount(); ++i) footer << Number(t.FooterSummary(i));
  if (!footer.isEmpty()) out << "footer " + footer.join(" ");
  return out;
}

}  // namespace

// Qt Test runs the private slots one by one and takes a slot's rows from the slot of the same name
// ending in _data, so the two have to be renamed together.
class GroupTreeTest : public QObject {
  Q_OBJECT
private slots:
  void groupsSummariesAndOrders_data() {
    QTest::addColumn<TGroupTreeOptions>("options");
    QTest::addColumn<QStringList>("expected");
    {
      TGroupTreeOptions o = Options();
      QTest::newRow("nothing groups: reply order") << o << QStringList{"R0 R1 R2 R3 R4 R5"};
    }
    {
      TGroupTreeOptions o = Options();
      o.GroupFields = {0};
      // For North the quantities are 2, Null and 16: minimum 2, maximum 16, average 18 / 2 = 9,
      // while the count is 3 because it counts records. The footer's average is taken over the
      // records, 31 / 5 = 6.2, and not over the averages of the groups.
      o.GroupSummaries = {Item(data::skSum, 2), Item(data::skMin, 3), Item(data::skMax, 3), Item(data::skCount, -1),
                          Item(data::skAverage, 3)};
      o.FooterSummaries = {Item(data::skSum, 2), Item(data::skAverage, 3)};
      // Groups by their captions; a Null takes no part in minimum, maximum and average.
      QTest::newRow("one level, every kind") << o
                                             << QStringList{"G1 N=North (3) 35 2 16 3 9",
                                                            "R1 R3 R5",
                                                            "G1 S=South (2) 12 1 4 2 2.5",
                                                            "R0 R2",
                                                            "G1 W=West (1) 16 8 8 1 8",
                                                            "R4",
                                                            "footer 63 6.2"};
    }
    {
      TGroupTreeOptions o = Options();
      o.GroupFields = {1, 0};  // Product first, then Region: the order given, not the field order
      // Records 1 and 2, "Alpha" and "alpha", fall into one group with the sum 1 + 8 = 9, and the
      // group shows the spelling of its first record. For the same reason the group of records 0,
      // 4 and 5 is called "beta" and not "Beta".
      o.GroupSummaries = {Item(data::skSum, 2)};
      QTest::newRow("two levels, texts without case") << o
                                                      << QStringList{"G1 Alpha (2) 9",
                                                                     "G2 N=North (1) 1",
                                                                     "R1",
                                                                     "G2 S=South (1) 8",
                                                                     "R2",
                                                                     "G1 beta (3) 52",
                                                                     "G2 N=North (1) 32",
                                                                     "R5",
                                                                     "G2 S=South (1) 4",
                                                                     "R0",
                                                                     "G2 W=West (1) 16",
                                                                     "R4",
                                                                     "G1 Gamma (1) 2",
                                                                     "G2 N=North (1) 2",
                                                                     "R3"};
    }
    {
      TGroupTreeOptions o = Options();
      o.GroupFields = {0};
      // A sort on a grouping field turns the order of the groups, and a sort on another field
      // orders the members inside them. North's amounts 32, 2 and 1 give R5 R3 R1.
      o.Sorts = {{0, true}, {2, true}};
      QTest::newRow("groups and members descending")
          << o << QStringList{"G1 W=West (1)", "R4", "G1 S=South (2)", "R2 R0", "G1 N=North (3)", "R5 R3 R1"};
    }
    {
      TGroupTreeOptions o = Options();
      o.GroupFields = {0};
      o.GroupSummaries = {Item(data::skSum, 2)};
      // An index into GroupSummaries, not a field number. The groups then go by their sums, 12, 16
      // and 35, instead of their captions, and the members stay in record order.
      o.SortedSummary = 0;
      QTest::newRow("groups by their sorted summary")
          << o << QStringList{"G1 S=South (2) 12", "R0 R2", "G1 W=West (1) 16", "R4", "G1 N=North (3) 35", "R1 R3 R5"};
    }
    {
      TGroupTreeOptions o = Options();
      // Records with equal texts keep their record order: alpha gives 1 and 2, beta gives 0, 4 and
      // 5, and then comes record 3.
      o.Sorts = {{1, false}};
      QTest::newRow("text sort without case, stable") << o << QStringList{"R1 R2 R0 R4 R5 R3"};
    }
    {
      TGroupTreeOptions o = Options();
      o.GroupFields = {0};
      o.GroupSummaries = {Item(data::skSum, 2)};
      // With records 5 and 0 fixed, the footer is 63 - 32 - 4 = 27. The fixed records themselves
      // come first, in the order the option lists them.
      o.FooterSummaries = {Item(data::skSum, 2)};
      o.Fixed = {5, 99, 5, 0};  // out of range and repeated: ignored
      QTest::newRow("fixed records stay out of groups and sums")
          << o
          << QStringList{"F5", "F0",       "G1 N=North (2) 3", "R1 R3", "G1 S=South (1) 8", "R2", "G1 W=West (1) 16",
                         "R4", "footer 27"};
    }
  }
  void groupsSummariesAndOrders() {
    QFETCH(TGroupTreeOptions, options);
    QFETCH(QStringList, expected);
    TGroupTree t;
    // The test keeps no pointer to the table, so Dump() works with what the tree itself holds.
    t.Load(Sales(), options);
    QCOMPARE(Dump(t), expected);
  }

  void conditions_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("records");
    QTest::newRow("number greater or equal") << 2 << "Greater or equal"
                                             << "8"
                                             << "2 4 5";
    // The value is read as 4.5, so the amount 4 of record 0 still passes.
    QTest::newRow("number, comma reads as point") << 2 << "Less"
                                                  << "4,5"
                                                  << "0 1 3";
    QTest::newRow("number equal") << 2 << "Equal"
                                  << "16"
                                  << "4";
    QTest::newRow("number not equal") << 2 << "Not equal"
                                      << "16"
                                      << "0 1 2 3 5";
    QTest::newRow("text contains without case") << 1 << "Contains"
                                                << "BET"
                                                << "0 4 5";
    // All the products contain an "a" in some case, so no record is left.
    QTest::newRow("text not contains") << 1 << "Not contains"
                                       << "a"
                                       << "";
    QTest::newRow("text equal without case") << 1 << "Equal"
                                             << "ALPHA"
                                             << "1 2";
    // "beta" is longer than "b" and therefore greater, which leaves the two spellings of alpha.
    QTest::newRow("text less") << 1 << "Less"
                               << "b"
                               << "1 2";
    // The cell holds "N=North", and the part after the equals sign is the caption that conditions
    // see.
    QTest::newRow("dimension by caption") << 0 << "Equal"
                                          << "north"
                                          << "1 3 5";
    QTest::newRow("dimension name is not the caption") << 0 << "Equal"
                                                       << "N"
                                                       << "";
    QTest::newRow("dimension contains") << 0 << "Contains"
                                        << "st"
                                        << "4";
    // Only the quantities 1 and 16 have a "1" in their text.
    QTest::newRow("number contains by its text") << 3 << "Contains"
                                                 << "1"
                                                 << "0 5";
    // A Null counts as an empty text, which does not contain "1", so record 3 passes.
    QTest::newRow("number not contains: a Null has no text") << 3 << "Not contains"
                                                             << "1"
                                                             << "1 2 3 4";
    QTest::newRow("unknown operator: no condition") << 1 << "Like"
                                                    << "x"
                                                    << "0 1 2 3 4 5";
  }
  void conditions() {
    QFETCH(int, field);
    QFETCH(QString, op);
    QFETCH(QString, value);
    QFETCH(QString, records);
    TGroupTreeOptions o = Options();
    o.Conditions = {TFieldCondition{field, op.toStdString(), value.toStdString()}};
    TGroupTree t;
    t.Load(Sales(), o);
    QStringList got;
    // Nothing groups here, so the passing records are direct members of the root, in record order.
    for (int m = 0; m < t.MemberCount(0); ++m) got << QString::number(t.Member(0, m));
    QCOMPARE(got.join(" "), records);
    QCOMPARE(t.PassedCount(), int(got.size()));
  }

  void chosenValuesAndFind() {
    TGroupTreeOptions o = Options();
    // The chosen values are captions, matched without case: "NORTH" picks the records of
    // "N=North".
    o.ValueFilters = {{0, {"NORTH", "West"}}};
    TGroupTree t;
    t.Load(Sales(), o);
    QCOMPARE(Dump(t), QStringList{"R1 R3 R4 R5"});
    // The find text looks into the given fields only, numbers by their wire text.
    o.ValueFilters.clear();
    // Blanks around the find text are dropped and case is ignored, so this looks for "alp".
    o.Find = " ALP ";
    o.FindFields = {1};
    t.Load(Sales(), o);
    QCOMPARE(Dump(t), QStringList{"R1 R2"});
    o.Find = "16";
    o.FindFields = {0, 1};
    t.Load(Sales(), o);
    QCOMPARE(Dump(t), QStringList());
    // "16" is the amount of record 4 and the quantity of record 5, so a hit in one of the given
    // fields is enough.
    o.FindFields = {2, 3};
    t.Load(Sales(), o);
    QCOMPARE(Dump(t), QStringList{"R4 R5"});
    // Conditions of several kinds together: all must hold.
    o.Find.clear();
    // The amount rules out record 1 and the region leaves only records 0 and 2; the text condition
    // holds for all products.
    o.Conditions = {{2, "Greater", "1"}, {1, "Contains", "a"}};
    o.ValueFilters = {{0, {"South"}}};
    t.Load(Sales(), o);
    QCOMPARE(Dump(t), QStringList{"R0 R2"});
  }

  // Texts against one character that is no letter, a Null and an empty text among them.
  void textConditionsOfOneCharacter() {
    auto t = std::make_shared<client::TCommandTable>();
    t->AddField({"Customer", client::ftString});
    // The records differ in how they can meet a single digit: inside a longer text, as the whole
    // text, in an empty text and in a Null. The last two never contain it, so both pass "Not
    // contains".
    for (const client::TValue& v : {client::TValue("Customer 012345"), client::TValue("Customer 067890"),
                                    client::TValue(""), client::TValue(), client::TValue("5")})
      t->AddRecord({v});
    const struct {
      const char* Operator;
      const char* Value;
      const char* Records;
    } cases[] = {
        {"Contains", "5", "0 4"}, {"Not contains", "5", "1 2 3"},
        {"Contains", "0", "0 1"}, {"Contains", " 5 ", "0 4"},
        {"Equal", "5", "4"},      {"Not contains", "9", "0 2 3 4"},
    };
    for (const auto& c : cases) {
      TGroupTreeOptions o;
      o.Kinds = {data::vkText};
      o.Conditions = {{0, c.Operator, c.Value}};
      TGroupTree tree;
      tree.Load(t, o);
      QStringList got;
      for (int m = 0; m < tree.MemberCount(0); ++m) got << QString::number(tree.Member(0, m));
      // The cases run in a loop and not as data rows, so the message has to name the one that
      // failed.
      QVERIFY2(got.join(" ") == c.Records, qPrintable(QString("%1 '%2': %3").arg(c.Operator, c.Value, got.join(" "))));
    }
  }

  // A find finds the same records whether or not its fields group them: grouping fields are
  // looked at once a group, other fields record by record.
  void findOverGroupingFields() {
    const struct {
      const char* Find;
      std::vector<int> Fields;
      QStringList Records;
    } cases[] = {
        {"BET", {1}, {"0", "4", "5"}},
        {"orth", {0}, {"1", "3", "5"}},
        {"s=", {0}, {}},  // a dimension's name is not searched
        {"w", {0, 2}, {"4"}},
        {"16", {0, 1, 3}, {"5"}},
        {"ga", {0, 1, 3}, {"3"}},
        {"t", {1, 0}, {"0", "1", "2", "3", "4", "5"}},
    };
    // Each find runs without grouping, with its fields partly or wholly grouped, and with two
    // levels in either order, so both ways of searching are met for the same expected records.
    const std::vector<std::vector<int>> groupings = {{}, {0}, {1}, {0, 1}, {1, 0}};
    for (const auto& c : cases)
      for (const auto& grouping : groupings) {
        TGroupTreeOptions o = Options();
        o.Find = c.Find;
        o.FindFields = c.Fields;
        o.GroupFields = grouping;
        TGroupTree t;
        t.Load(Sales(), o);
        QStringList records;
        // The depth varies with the grouping, so the members are collected from the whole tree.
        std::function<void(int)> walk = [&](int g) {
          for (int i = 0; i < t.ChildCount(g); ++i) walk(t.Child(g, i));
          for (int m = 0; m < t.MemberCount(g); ++m) records << QString::number(t.Member(g, m));
        };
        walk(0);
        // Grouping changes the order in which records are met. Sorting them as texts is enough, as
        // record numbers have one digit here.
        records.sort();
        QVERIFY2(
            records == c.Records,
            qPrintable(QString("%1 grouped by %2 levels: %3").arg(c.Find).arg(grouping.size()).arg(records.join(' '))));
        QCOMPARE(t.PassedCount(), int(c.Records.size()));
      }
  }

  void summaryCalculations_data() {
    // The operands a and b are field numbers. Each stands for the value of the group's summary
    // item on that field: 2 gives the sum of Amount and 3 the sum of Quantity. North's division is
    // therefore 35 / 18 = 1.94444, and the footer divides its own sums, 63 / 31, instead of adding
    // up the groups.
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<QStringList>("expected");
    // Items: sum of Amount, sum of Quantity, then the calculation shown in Quantity's count.
    QTest::newRow("division per group and footer")
        << "Division" << 2 << 3
        << QStringList{"G1 N=North (3) 35 18 1.94444", "G1 S=South (2) 12 5 2.4", "G1 W=West (1) 16 8 2",
                       "footer 63 31 2.03226"};
    // The deviation of b from a in percent of a: for North (18 - 35) / 35 * 100 = -48.5714. The
    // word is also given in lower case with blanks around it, which must not matter.
    QTest::newRow("percent deviation") << " percentdeviation " << 2 << 3
                                       << QStringList{"G1 N=North (3) 35 18 -48.5714", "G1 S=South (2) 12 5 -58.3333",
                                                      "G1 W=West (1) 16 8 -50", "footer 63 31 -50.7937"};
    // Field 1 has no summary item, so b is 0 and the result is the sum of Amount alone.
    QTest::newRow("operand without an item is 0")
        << "Addition" << 2 << 1
        << QStringList{"G1 N=North (3) 35 18 35", "G1 S=South (2) 12 5 12", "G1 W=West (1) 16 8 16", "footer 63 31 63"};
    QTest::newRow("unknown word gives 0")
        << "Modulo" << 2 << 3
        << QStringList{"G1 N=North (3) 35 18 0", "G1 S=South (2) 12 5 0", "G1 W=West (1) 16 8 0", "footer 63 31 0"};
  }
  void summaryCalculations() {
    QFETCH(QString, word);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(QStringList, expected);
    TGroupTreeOptions o = Options();
    o.GroupFields = {0};
    // The item is a count by kind, but with a known or unknown calculation word it shows the
    // calculation's result in place of the count.
    TSummaryItem calc{data::skCount, -1, word.toStdString(), a, b};
    o.GroupSummaries = {Item(data::skSum, 2), Item(data::skSum, 3), calc};
    o.FooterSummaries = o.GroupSummaries;
    TGroupTree t;
    t.Load(Sales(), o);
    QStringList got = Dump(t);
    // Only the group and footer lines carry summaries, so the lines of records are taken out.
    got.removeIf([](const QString& s) { return s.startsWith('R'); });
    for (QString& line : got) {
      // Six significant digits are enough to tell the calculations apart.
      QStringList parts = line.split(' ');
      bool ok;
      const double v = parts.last().toDouble(&ok);
      if (ok) parts.last() = QString::number(v, 'g', 6);
      line = parts.join(' ');
    }
    QCOMPARE(got, expected);
  }

  // The groups kept from one load to the next: a filter drops the groups it empties, the next
  // load without it brings them back, and another table or grouping is grouped anew.
  void keptGroupsFollowFiltersAndTables() {
    TGroupTreeOptions o = Options();
    // Two levels, so that dropping and restoring is checked for inner groups as well as outer
    // ones.
    o.GroupFields = {0, 1};
    o.GroupSummaries = {Item(data::skSum, 2)};
    TGroupTree t;
    auto sales = Sales();
    t.Load(sales, o);
    // The dump of the unfiltered load is the reference for the load after the filter is removed.
    const QStringList all = Dump(t);
    // Only the amounts 16 and 32 pass, so South vanishes with its inner groups and North keeps one
    // of its three.
    o.Conditions = {TFieldCondition{2, "Greater", "10"}};
    t.Load(sales, o);
    QCOMPARE(Dump(t),
             (QStringList{"G1 N=North (1) 32", "G2 beta (1) 32", "R5", "G1 W=West (1) 16", "G2 Beta (1) 16", "R4"}));
    o.Conditions.clear();
    t.Load(sales, o);
    QCOMPARE(Dump(t), all);
    // A table of other values, even at the place of the old one, is grouped again.
    auto other = std::make_shared<client::TCommandTable>(*sales);
    // Record 0 moves from South to a region of its own, with its amount of 4. Groups kept from the
    // old table would still show North first.
    other->SetValue(0, 0, client::TValue("E=East"));
    sales.reset();
    t.Load(other, o);
    QCOMPARE(Dump(t).first(), QString("G1 E=East (1) 4"));
    // Same table, other grouping field: this alone must be enough to make the tree group again.
    o.GroupFields = {1};
    t.Load(other, o);
    QCOMPARE(Dump(t).first(), QString("G1 Alpha (2) 9"));
  }

  // Grouping against a plain reference: records whose keys are equal without case (level by
  // level) share their group, every group's key is its first record's, and siblings go by key.
  // The tables mix the spelling of letters, keys longer than two words, Nulls, numbers as keys
  // and more pairs of keys than a table of parents and values would hold.
  void groupsAsTheirFoldedKeysSay_data() {
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("outer");  // distinct outer keys
    QTest::addColumn<int>("inner");  // distinct inner keys
    QTest::addColumn<bool>("numbers");
    QTest::newRow("few, spelt in both cases") << 200 << 3 << 7 << false;
    QTest::newRow("numbers as inner keys") << 300 << 4 << 9 << true;
    QTest::newRow("every record its own pair") << 2100 << 2100 << 2100 << false;
  }
  void groupsAsTheirFoldedKeysSay() {
    QFETCH(int, records);
    QFETCH(int, outer);
    QFETCH(int, inner);
    QFETCH(bool, numbers);
    auto table = std::make_shared<client::TCommandTable>();
    table->AddField({"Outer", client::ftString});
    table->AddField({"Inner", numbers ? client::ftDouble : client::ftString});
    std::vector<std::pair<std::string, std::string>> folded;  // the reference's keys
    for (int r = 0; r < records; ++r) {
      // The multipliers and the step of r / 5 vary how outer and inner keys meet, so equal keys
      // are spread over the table instead of standing next to each other.
      const int a = (r * 7) % outer, b = (r * 13 + r / 5) % inner;
      // Short keys, and keys of more than sixteen bytes, in changing case; a Null now and then.
      std::string x = a % 2 ? "key " + std::to_string(a) : "a rather longer key number " + std::to_string(a);
      if (r % 3 == 1)
        for (char& c : x) c = char(std::toupper(static_cast<unsigned char>(c)));
      // Quarters are exact in binary, so equal inner keys are equal doubles. The text keys change
      // between "In" and "iN" with the record number, so one key comes in two spellings.
      client::TValue inside =
          numbers ? client::TValue(double(b) / 4) : client::TValue((r % 2 ? "In" : "iN") + std::to_string(b));
      // Record 0 is such a case: b is 0, so its inner key is Null, and the reference files it
      // under the empty string, apart from "in0".
      if (!numbers && b == 0 && r % 4 == 0) inside = client::TValue();
      table->AddRecord({client::TValue(x), inside});
      std::string fx = x, fy = inside.IsNull() ? std::string() : inside.AsString();
      // The reference folds ASCII letters only, which is enough because the keys are made of ASCII
      // characters.
      for (char& c : fx) c = char(std::tolower(static_cast<unsigned char>(c)));
      for (char& c : fy) c = char(std::tolower(static_cast<unsigned char>(c)));
      folded.emplace_back(fx, fy);
    }
    TGroupTreeOptions o;
    o.Kinds = {data::vkText, numbers ? data::vkNumber : data::vkText};
    o.GroupFields = {0, 1};
    TGroupTree t;
    // Load returns how many records passed, and with no condition set that is all of them.
    QCOMPARE(t.Load(table, o), records);
    // These map each folded pair to its inner node and each folded outer key to its parent node.
    // try_emplace stores the node met first and afterwards returns the stored one, so a second
    // node for the same key fails the comparison.
    std::map<std::pair<std::string, std::string>, int> inners;
    std::map<std::string, int> outers;
    int seen = 0;
    for (int g = 1; g < t.NodeCount(); ++g) {
      // Outer groups are skipped here, as they are checked through the parents of the inner ones.
      if (t.Level(g) != 2) continue;
      const int parent = t.Parent(g);
      QCOMPARE(t.Level(parent), 1);
      for (int m = 0; m < t.MemberCount(g); ++m, ++seen) {
        const int r = t.Member(g, m);
        const auto& [fx, fy] = folded[std::size_t(r)];
        // One group per folded pair, one parent per folded outer key.
        QCOMPARE(inners.try_emplace({fx, fy}, g).first->second, g);
        QCOMPARE(outers.try_emplace(fx, parent).first->second, parent);
        // The key record comes no later than any member, and the check after the loop shows that
        // its pair belongs to this group. Together they make it the group's first record.
        QVERIFY(t.KeyRecord(g) <= r);
        QVERIFY(t.KeyRecord(parent) <= r);
      }
      QCOMPARE(inners.at(folded[std::size_t(t.KeyRecord(g))]), g);
    }
    // The total shows that no record was lost or listed twice.
    QCOMPARE(seen, records);
    // The nodes without the root and the outer groups must be as many as the distinct pairs. Two
    // pairs merged into one node would pass the checks above, but here they leave fewer nodes than
    // pairs.
    QCOMPARE(int(inners.size()), t.NodeCount() - 1 - int(outers.size()));
    // Siblings in the order of their keys.
    std::string a, b;
    // Starts at the root so that the outer groups are compared too. Each child is held against the
    // one before it, with a strict comparison, since two equal siblings would be one group split
    // in two.
    for (int g = 0; g < t.NodeCount(); ++g)
      for (int c = 1; c < t.ChildCount(g); ++c) {
        const int x = t.Child(g, c - 1), y = t.Child(g, c);
        // Number keys are ordered by value, so they are compared as numbers read from their key
        // records and not as texts.
        if (t.Level(x) == 2 && numbers) {
          QVERIFY(table->Number(t.KeyRecord(x), 1) < table->Number(t.KeyRecord(y), 1));
        } else {
          // Each key gets a scratch string of its own, so that fetching the second cannot disturb
          // the first.
          const std::string kx(t.KeyText(x, a)), ky(t.KeyText(y, b));
          QVERIFY2(QString::fromStdString(kx).compare(QString::fromStdString(ky), Qt::CaseInsensitive) < 0,
                   (kx + " / " + ky).c_str());
        }
      }
  }

  void summaryKindNames() {
    // Names are matched without case and with blanks around them ignored, as " SKMIN " shows.
    const std::pair<const char*, data::TSummaryKind> cases[] = {
        {"skNone", data::skNone}, {"skSum", data::skSum},     {" SKMIN ", data::skMin},
        {"skMax", data::skMax},   {"skCount", data::skCount}, {"skAverage", data::skAverage}};
    for (const auto& [name, kind] : cases) {
      data::TSummaryKind k = data::skNone;
      QVERIFY2(data::SummaryKindOf(name, k), name);
      QCOMPARE(k, kind);
    }
    // Starts at a value other than skNone to show that an unknown name leaves the variable
    // untouched. "Sum" without its prefix is not a known name.
    data::TSummaryKind k = data::skMax;
    QVERIFY(!data::SummaryKindOf("Sum", k));
    QCOMPARE(k, data::skMax);
    QCOMPARE(QString::fromStdString(std::string(data::SummaryKindName(data::skAverage))), QString("skAverage"));
  }

  void distinctTexts() {
    auto t = Sales();
    const auto regions = data::DistinctTexts(*t, 0, data::vkDimension);
    // Distinct texts come back sorted, and for a dimension they are the captions.
    QCOMPARE(regions, (std::vector<std::string>{"North", "South", "West"}));
    // Texts that differ only in case are one value, spelled as first met.
    const auto products = data::DistinctTexts(*t, 1, data::vkText);
    QCOMPARE(products, (std::vector<std::string>{"Alpha", "beta", "Gamma"}));
    // The last argument limits the result: Quantity has five different numbers, but only two are
    // returned.
    QCOMPARE(data::DistinctTexts(*t, 3, data::vkNumber, 2).size(), std::size_t(2));
    // A field the table does not have gives an empty list.
    QVERIFY(data::DistinctTexts(*t, 9, data::vkText).empty());
  }

  // Finds and column filters see a number in its general form with 15 digits, whichever way it
  // is written out.
  void numbersShowInTheirGeneralForm() {
    // Fifteen significant digits hide the rounding of binary fractions: 0.1 + 0.2 shows as 0.3. A
    // null text means that the expected form is taken from base::FloatToText instead of being
    // written here.
    const std::pair<double, const char*> cases[] = {
        {4, "4"},
        {-20000, "-20000"},
        {1234.25, "1234.25"},
        {-0.75, "-0.75"},
        {0.1, "0.1"},
        {0.0005, "0.0005"},
        {-0.0123, "-0.0123"},
        {99999999999999.9, "99999999999999.9"},
        {123456789012345, "123456789012345"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3 * 1000, "666.666666666667"},
        {1e-5, nullptr},
        {1e15, nullptr},
        {0, nullptr},
    };
    for (const auto& [value, text] : cases) {
      auto t = std::make_shared<client::TCommandTable>();
      t->AddField({"Amount", client::ftDouble});
      t->AddRecord({client::TValue(value)});
      const std::string expected = text ? std::string(text) : base::FloatToText(value);
      const auto shown = data::DistinctTexts(*t, 0, data::vkNumber);
      // The size is tested first, so shown[0] is read only if it exists.
      QVERIFY2(shown.size() == 1 && shown[0] == expected, qPrintable(QString::fromStdString(expected)));
    }
  }

  // Finds one after the other on one table (which keep the characters of the numbers they
  // wrote out) find what the same find finds on a tree of its own, which writes every number
  // out.
  void successiveFindsMatchAFreshFind() {
    auto t = std::make_shared<client::TCommandTable>();
    t->AddField({"Amount", client::ftDouble});
    t->AddField({"Note", client::ftString});
    const double values[] = {4,     -20000, 1234.25, -0.75, 0.1,     0.0005, 1e-5, 1e15, 0,   1e20,
                             -3e-7, 7.5,    77,      170,   1.0 / 3, 2.5e-3, -1,   0.07, 700, 12.0625};
    int k = 0;
    for (const double v : values)
      t->AddRecord({client::TValue(v), client::TValue(k++ % 3 == 0 ? "x7e" : k % 3 == 1 ? "Plain (Q)" : "ZETA-9")});
    // A Null amount beside a note: this record can be found by its note alone.
    t->AddRecord({client::TValue(), client::TValue("empty")});
    // The order matters to the kept tree: a find is repeated after another one, and longer,
    // shorter and unrelated texts follow each other. "e", "e+" and "e-" look for exponents, "\xc3"
    // is an incomplete UTF-8 character, and the empty text lets everything through.
    const char* finds[] = {"7",   "e", "7", "0.0", "-", ".", "e+", "e-", "1e", "5",    "00", "",    "7.5", "2",
                           "inf", "0", "z", "Z",   "q", "(", "x",  "9",  "p",  "\xc3", "-9", "a (", "zeta"};
    TGroupTreeOptions o;
    o.Kinds = {data::vkNumber, data::vkText};
    o.FindFields = {0, 1};
    // Lives across the whole loop and so carries its state from find to find, while the other tree
    // is new each time.
    TGroupTree kept;
    for (const char* find : finds) {
      o.Find = find;
      TGroupTree fresh;
      const int expected = fresh.Load(t, o);
      QCOMPARE(kept.Load(t, o), expected);
      QCOMPARE(Dump(kept), Dump(fresh));
      // And against the texts themselves: a number's general form, the note, without case.
      auto folded = [](std::string s) {
        // tolower is undefined for negative values other than EOF, and the byte \xc3 is negative
        // where char is signed, hence the cast.
        for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
        return s;
      };
      QStringList passing;
      for (int r = 0; r < t->RecordCount(); ++r) {
        // A table of one record makes DistinctTexts return the text of just this number.
        auto one = std::make_shared<client::TCommandTable>();
        one->AddField({"Amount", client::ftDouble});
        one->AddRecord({t->Value(r, 0)});
        const auto number = data::DistinctTexts(*one, 0, data::vkNumber);
        const std::string needle = folded(find);
        // The Null test stands before number.at(0), so the text of a Null amount is never asked
        // for.
        if (needle.empty() || folded(std::string(t->Text(r, 1))).find(needle) != std::string::npos ||
            (!t->IsNull(r, 0) && folded(number.at(0)).find(needle) != std::string::npos))
          passing << QString("R%1").arg(r);
      }
      QCOMPARE(Dump(kept), passing.isEmpty() ? QStringList() : QStringList{passing.join(" ")});
    }
  }

  // A load that asks more than the last one (a longer find or "Contains" text, one more
  // condition) looks at the records the last one let through: step by step, the same rows as a
  // tree of its own; a written cell read afresh after Forget.
  void narrowedLoadsMatchFreshOnes() {
    // The first operator applies to Product and the second to Amount; an empty operator means that
    // the condition is left out.
    struct TStep {
      const char *Find, *Operator, *Value, *Operator2, *Value2;
    };
    // The order of the steps is the test. A longer "Contains" text can only narrow the result, but
    // a longer "Not contains" text, or going from greater than 2 to greater than 1, can let more
    // records in. After "betax" lets nothing through, "gamma" must still find record 3, so the
    // last result is no place to search then.
    const TStep steps[] = {{"", "Contains", "a", "", ""},
                           {"", "Contains", "al", "", ""},
                           {"", "Contains", "alp", "", ""},
                           {"", "Contains", "a", "", ""},  // shorter: all again
                           {"a", "Contains", "al", "", ""},
                           {"al", "Contains", "al", "", ""},
                           {"al", "Contains", "al", "Greater", "2"},
                           {"al", "Contains", "alp", "Greater", "2"},
                           {"al", "Contains", "alp", "Greater", "1"},
                           {"l", "Not contains", "b", "", ""},
                           {"l", "Not contains", "be", "", ""},
                           {"", "Equal", "beta", "", ""},
                           {"", "Equal", "betax", "", ""},
                           {"", "Equal", "gamma", "", ""},
                           {"", "", "", "", ""}};
    auto table = Sales();
    TGroupTreeOptions o = Options();
    // With groups and sums in the dump, a narrowed load also has to get the group counts and
    // totals right.
    o.GroupFields = {0};
    o.FindFields = {0, 1, 2};
    o.GroupSummaries = {Item(data::skSum, 2)};
    TGroupTree kept;
    for (const TStep& step : steps) {
      o.Find = step.Find;
      o.Conditions.clear();
      if (*step.Operator) o.Conditions.push_back({1, step.Operator, step.Value});
      if (*step.Operator2) o.Conditions.push_back({2, step.Operator2, step.Value2});
      TGroupTree fresh;
      fresh.Load(table, o);
      kept.Load(table, o);
      QCOMPARE(Dump(kept), Dump(fresh));
    }
    // A cell written in place: after Forget the next load sees it.
    o.Conditions = {{1, "Contains", "a"}};
    o.Find = "9";
    // None of the amounts, regions or products holds a "9" yet.
    QCOMPARE(kept.Load(table, o), 0);
    // The write goes into the same table object, so the pointer given to Load does not show that
    // anything changed.
    table->SetValue(1, 2, client::TValue(9.0));
    kept.Forget();
    QCOMPARE(kept.Load(table, o), 1);
    // "99" is longer than "9", which let only record 1 through. Narrowing from that result would
    // miss record 2, where 99 is now written, so Forget is needed here too.
    o.Find = "99";
    table->SetValue(2, 2, client::TValue(99.0));
    kept.Forget();
    QCOMPARE(kept.Load(table, o), 1);
  }

  void modelRowsAndRoles() {
    TGroupTreeOptions o = Options();
    o.GroupFields = {0};
    o.GroupSummaries = {Item(data::skSum, 2), Item(data::skCount, -1)};
    // Record 4 is the only one of West, so fixing it leaves just the groups North and South.
    o.Fixed = {4};
    TGroupTree t;
    t.Load(Sales(), o);
    data::TGroupTreeModel m;
    // Attached before the tree is set, so the tester follows the model through SetTree and the
    // later Reset and reports broken rows or parents as test failures.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    std::vector<data::TGroupTreeModel::TColumn> cols(4);
    cols[0] = Col(0, "Region", data::vkDimension);
    cols[1] = Col(1, "Product", data::vkText);
    cols[2] = Col(2, "Amount", data::vkNumber, [](double v) { return QString::number(v, 'f', 2); });
    cols[3] = Col(3, "Quantity", data::vkNumber);
    // Summary 0 goes to column 2 in the group's own row and uses that column's format. Summary 1
    // goes to column 3 in the footer row, with a format of its own. The model is given the tree's
    // address, and the tree is declared first so that it outlives the model.
    m.SetTree(&t, cols, {{0, 2, false, {}}, {1, 3, true, [](double v) { return QString("n=%1").arg(v); }}}, true);
    // Top level: the fixed record, then the two groups left.
    QCOMPARE(m.rowCount(), 3);
    QCOMPARE(m.index(0, 0).data().toString(), QString("West"));
    QVERIFY(m.index(0, 0).data(data::TGroupTreeModel::FixedRole).toBool());
    const QModelIndex north = m.index(1, 0);
    // A group row joins the column's header, the caption and the number of records.
    QCOMPARE(north.data().toString(), QString("Region: North (3)"));
    QCOMPARE(m.index(1, 2).data().toString(), QString("35.00"));
    // NumberRole gives the value itself, while the display text has been through the column's
    // format.
    QCOMPARE(m.index(1, 2).data(data::TGroupTreeModel::NumberRole).toDouble(), 35.0);
    QCOMPARE(m.index(1, 3).data().toString(), QString());  // the count shows in the footer row
    QCOMPARE(m.rowCount(north), 4);                        // three records and the footer row
    // The footer row follows the group's three records, so its row number is 3.
    QCOMPARE(m.index(3, 3, north).data().toString(), QString("n=3"));
    QVERIFY(m.IsFooterRow(m.index(3, 0, north)));
    QVERIFY(m.flags(m.index(0, 0, north)) & Qt::ItemNeverHasChildren);
    QCOMPARE(m.index(1, 3, north).data().toString(), QString());  // a Null
    QCOMPARE(m.index(0, 2, north).data().toString(), QString("1.00"));
    QCOMPARE(m.index(0, 0, north).data(Qt::EditRole).toString(), QString("North"));
    // Every record finds its row again.
    for (int r = 0; r < 6; ++r) {
      // The loop includes record 4, which is fixed and so has its row at the top level instead of
      // in a group.
      const QModelIndex i = m.IndexOfRecord(r);
      QVERIFY(i.isValid());
      QCOMPARE(m.RecordOf(i), r);
    }
    QCOMPARE(m.IndexOfNode(m.NodeOf(north)), north);
    // A footer row has no node of its own and answers with that of its group.
    QCOMPARE(m.NodeOf(m.index(3, 0, north)), m.NodeOf(north));
    // A new load with a filter: the model follows after Reset.
    o.Conditions = {{2, "Greater", "10"}};
    t.Load(Sales(), o);
    // The load changes the tree without the model knowing, so Reset must come before the model is
    // asked anything. Indexes taken earlier, such as north, are not to be used after it.
    m.Reset();
    QCOMPARE(m.rowCount(), 2);  // the fixed record and North: no South record passes
    QVERIFY(!m.IndexOfRecord(0).isValid());
    // Record 5 with its amount of 32 is the one grouped record that passes.
    QVERIFY(m.IndexOfRecord(5).isValid());
  }
};

// The guiless form creates only a QCoreApplication, which is enough for item models without a
// view.
QTEST_GUILESS_MAIN(GroupTreeTest)
#include "GroupTreeTest.moc"
