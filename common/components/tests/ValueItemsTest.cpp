// The value items' rules as their setters keep them: a new item's defaults, a copy's identity,
// the kinds a value item refuses and a scheduler field takes, the calculation and division
// that follow the kind, a caption's visual script group, the division of all loose items, and
// the caption and field look-ups.
#include <QtTest>

#include "Value/ValueItems.h"

using namespace zelq;
using namespace zelq::components;

namespace {

// An item with a chosen identity, so a test decides whether old and new count as the same item.
// Field is "Amount" in each, and FieldCalc, Division and DivisionFixed are left out: reading them
// gives an invalid QVariant until a test sets them.
QVariantMap Item(const QString& iUID, const QString& iKind, const QString& iCaption) {
  return {{"UID", iUID}, {"Kind", iKind}, {"Field", "Amount"}, {"FieldCaption", iCaption}, {"Format", "#,##0"}};
}

}  // namespace

// Each slot builds its own items and shares no state with the others, so they can run alone or in
// any order.
class ValueItemsTest : public QObject {
  Q_OBJECT
private slots:
  void newAndCopiedItems() {
    // The blanks around " Region " are trimmed, and the caption comes out as the trimmed field
    // too.
    const QVariantMap a = NewValueItem(client::fkDouble, client::fcCountItems, " Region ", "");
    QCOMPARE(a.value("Field").toString(), QString("Region"));
    QCOMPARE(a.value("FieldCaption").toString(), QString("Region"));
    QCOMPARE(a.value("FieldCalc").toString(), QString("fcCountItems"));
    QCOMPARE(a.value("Format").toString(), QString("#,##0"));
    QCOMPARE(a.value("UID").toString().size(), 32);
    // The source gets a division, a loose DivisionFixed and a group, so that a property lost in
    // copying shows up in the loop below. Only the identity and the caption may differ.
    QVariantMap source = a;
    source["Division"] = "dvThousand";
    source["DivisionFixed"] = false;
    source["Groups"] = QVariantList{QVariantMap{{"Dimension", "Region"}, {"Item", "North"}}};
    const QVariantMap copy = CopyValueItem(source, "Regions 2");
    QVERIFY(copy.value("UID") != a.value("UID"));
    QCOMPARE(copy.value("FieldCaption").toString(), QString("Regions 2"));
    for (const char* name : {"Kind", "Field", "FieldCalc", "Format", "Division", "DivisionFixed", "Groups"})
      QCOMPARE(copy.value(name), source.value(name));
  }

  void settersKeepTheirRules() {
    // One change to one item: Old is what was stored, New what a setter is given, and Property the
    // entry to look at afterwards. An invalid Expected means the entry must be absent from the
    // result.
    struct TCase {
      const char* Name;
      QVariantMap Old, New;
      TValueItemRules Rules;
      const char* Property;
      QVariant Expected;
    };
    QVariantMap calc = Item("A", "fkCalcDouble", "Margin");
    // The stored item has no FieldCalc, so the "fcCount" set here must be gone again after
    // normalising.
    QVariantMap calcCount = calc;
    calcCount["FieldCalc"] = "fcCount";
    QVariantMap number = Item("A", "fkDouble", "Amount");
    QVariantMap toText = number;
    toText["Kind"] = "fkString";
    QVariantMap toDimension = number;
    toDimension["Kind"] = "fkDimension";
    QVariantMap text = Item("A", "fkString", "Name");
    QVariantMap textDivided = text;
    textDivided["Division"] = "dvMillion";
    QVariantMap spaced = number;
    spaced["Field"] = "  Units ";
    // Rules left as {} are those of a value item; {true} are those of a scheduler field. The same
    // change to fkDimension therefore appears twice, once put back to fkDouble and once kept.
    const std::vector<TCase> cases = {
        {"a value item keeps its number kind", number, toText, {}, "Kind", "fkDouble"},
        {"a value item refuses a dimension", number, toDimension, {}, "Kind", "fkDouble"},
        {"a scheduler field takes any kind", number, toDimension, {true}, "Kind", "fkDimension"},
        {"a calculation's aggregate stays", calc, calcCount, {}, "FieldCalc", QVariant()},
        {"a text field takes no division", text, textDivided, {true}, "Division", QVariant()},
        {"a field is trimmed", number, spaced, {}, "Field", "Units"},
    };
    for (const TCase& c : cases) {
      QStringList script;
      // Starts as true so that the check below proves the call itself clears it when no caption
      // changed.
      bool renamed = true;
      const QVariantList out = NormalisedValueItems({c.Old}, {c.New}, script, renamed, c.Rules);
      // The case's name is the failure message, since all cases share this line.
      QVERIFY2(out[0].toMap().value(c.Property) == c.Expected, c.Name);
      QVERIFY(!renamed);
    }
  }

  void aCaptionCarriesItsScriptGroup() {
    QStringList script{"GROUP=Amount", "X=1", "GROUP=Other", "Y=2"};
    bool renamed = false;
    QVariantMap renamedItem = Item("A", "fkDouble", "Turnover");
    // Both items have identity "A", so the caption's change from Amount to Turnover counts as a
    // renaming. Only the matching GROUP line is rewritten; its X=1 and the other group stay as
    // they are.
    NormalisedValueItems({Item("A", "fkDouble", "Amount")}, {renamedItem}, script, renamed);
    QVERIFY(renamed);
    QCOMPARE(script, (QStringList{"GROUP=Turnover", "X=1", "GROUP=Other", "Y=2"}));
    // Another item in that place (a new identity) renames nothing.
    QStringList kept{"GROUP=Amount"};
    // The flag is still true from the call before, so this also shows that it is reset. The
    // identity goes from "A" to "B", which makes it a different item and not a renamed one.
    NormalisedValueItems({Item("A", "fkDouble", "Amount")}, {Item("B", "fkDouble", "New")}, kept, renamed);
    QVERIFY(!renamed);
    // The copied group is added at the end with its own X=1 line, and the source group stays.
    QCOMPARE(CopyScriptGroup({"GROUP=Amount", "X=1"}, "Amount", "Copy"),
             (QStringList{"GROUP=Amount", "X=1", "GROUP=Copy", "X=1"}));
    // A group runs from its GROUP line up to the next one, so X=1 goes along with Amount.
    QCOMPARE(DeleteScriptGroup({"GROUP=Amount", "X=1", "GROUP=Other", "Y=2"}, "Amount"),
             (QStringList{"GROUP=Other", "Y=2"}));
  }

  void divisionOfAllLooseNumberItems() {
    // This item has no DivisionFixed entry and counts as fixed, so only an explicit false makes an
    // item loose.
    QVariantMap fixed = Item("A", "fkDouble", "A");
    QVariantMap loose = Item("B", "fkDouble", "B");
    loose["DivisionFixed"] = false;
    QVariantMap looseCalc = Item("C", "fkCalcDouble", "C");
    looseCalc["DivisionFixed"] = false;
    QVariantMap looseText = Item("D", "fkString", "D");
    looseText["DivisionFixed"] = false;
    QVariantList items{fixed, loose, looseCalc, looseText};
    // Of the four, B and C take dvThousand: A is fixed, and D is loose but text.
    QVERIFY(ChangeValueDivision(items, client::dvThousand));
    QStringList divisions;
    for (const QVariant& v : items) divisions << v.toMap().value("Division").toString();
    QCOMPARE(divisions, (QStringList{"", "dvThousand", "dvThousand", ""}));
    // The result tells whether anything changed; the same division a second time changes nothing.
    QVERIFY(!ChangeValueDivision(items, client::dvThousand));
  }

  void findsByCaptionAndField() {
    // The first two captions differ in case and in the trailing blank, while all three items share
    // the field "Amount".
    const QVariantList items{Item("A", "fkDouble", "Amount "), Item("B", "fkDouble", "amount"),
                             Item("C", "fkCalcDouble", "Margin")};
    // Case is ignored but the trailing blank counts, so "AMOUNT" passes over item 0 and finds item
    // 1.
    QCOMPARE(FindValueCaption(items, "AMOUNT"), 1);
    QCOMPARE(FindValueCaption(items, "Amount "), 0);
    QCOMPARE(FindValueCaption(items, "Nothing"), -1);
    // All three fields match here, and the first one wins.
    QCOMPARE(FindValueField(items, "AMOUNT"), 0);
    QCOMPARE(ValueCaptions(items, {"fkCalcDouble"}), QStringList{"Margin"});
    // An empty list of kinds means no restriction, so all three captions come back.
    QCOMPARE(ValueCaptions(items, {}).size(), 3);
    // The bindings keep the items' order, and a caption keeps its trailing blank.
    const std::vector<client::TBinding> b = ValueBindings(items, nullptr);
    QCOMPARE(b[2].Kind, client::fkCalcDouble);
    QCOMPARE(b[0].Caption, std::string("Amount "));
  }
};

QTEST_GUILESS_MAIN(ValueItemsTest)
#include "ValueItemsTest.moc"
