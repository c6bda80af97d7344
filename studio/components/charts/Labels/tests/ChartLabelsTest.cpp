// The charts' label items: their lookups and trimming, their request lines, their drill-down
// into the worksheet's filters and their per-user settings.
#include <QtTest>

#include "Labels/ChartLabels.h"
#include "zelq/model/Filter.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;

namespace {

// Without iFilter the DrilldownFilter key is left out altogether, not stored empty.
QVariantMap Item(const QString& iField, const QString& iFilter = {}) {
  QVariantMap m = NewLabelItem(iField);
  if (!iFilter.isEmpty()) m.insert("DrilldownFilter", iFilter);
  return m;
}

}  // namespace

class ChartLabelsTest : public QObject {
  Q_OBJECT
private slots:
  void itemsAndLines() {
    const QVariantMap region = NewLabelItem("  Region ");
    QCOMPARE(region.value("Field").toString(), QString("Region"));
    QCOMPARE(region.value("FieldCaption").toString(), QString("Region"));
    QCOMPARE(region.value("UID").toString().size(), 32);
    // Two items of the same field still need different UIDs, because their settings sections are
    // told apart by them.
    QVERIFY(region.value("UID") != NewLabelItem("Region").value("UID"));

    // The second item is written by hand to keep its leading blank, which NewLabelItem would trim.
    const QVariantList labels{region, QVariantMap{{"Field", " Year"}}};
    QCOMPARE(FindLabelField(labels, "REGION"), 0);
    // Untrimmed: a leading blank is another name.
    QCOMPARE(FindLabelField(labels, " Region"), -1);
    // Here the blank is in the stored field, not in the name asked for; it is no match either.
    QCOMPARE(FindLabelField(labels, "Year"), -1);
    const QVariantList trimmed = NormalisedLabels(labels + QVariantList{QVariantMap{{"DrilldownFilter", " F "}}});
    QCOMPARE(trimmed[1].toMap().value("Field").toString(), QString("Year"));
    QCOMPARE(trimmed[2].toMap().value("DrilldownFilter").toString(), QString("F"));

    // Defaults of an item that stores nothing but its field: active, unsorted; its title the field.
    QVariantMap sorted = Item("Month");
    // An empty caption makes LabelTitle fall back to the field, while the request line below keeps
    // the empty caption as its middle part.
    sorted.insert("FieldCaption", "");
    sorted.insert("FieldSort", "soDesc");
    sorted.insert("Format", "Caption2");
    QVariantMap off = Item("Product");
    off.insert("Active", false);
    QCOMPARE(LabelTitle(sorted), QString("Month"));
    const auto lines = LabelLines({sorted, off});
    QCOMPARE(client::ChartLabelLines(lines[0]),
             (client::TLines{"DIMENSION=[Month].[].[Caption2]", "SORT=[Month].[Desc]"}));
    // The inactive item has its entry in lines but asks the server for nothing.
    QVERIFY(client::ChartLabelLines(lines[1]).empty());
  }

  // The steps build on each other: a selection set by one call is what the following calls must
  // replace, keep or clear, so their order matters.
  void drilldownSetsTheFilterOfItsField() {
    std::unique_ptr<model::TFrame> frame = NewStudioFrame();
    frame->SetName("Frame_1");
    auto* region = frame->CreateComponent("TIntItemsFilter", *frame);
    QVERIFY(frame->RenameComponent(*region, "FilterRegion"));
    region->SetValue("Reference", "Region");
    auto* product = frame->CreateComponent("TIntItemsFilter", *frame);
    QVERIFY(frame->RenameComponent(*product, "FilterProduct"));
    product->SetValue("Reference", "Product");
    // Any component of the frame will do as owner, since LabelDrilldown uses it just to find the
    // frame that holds the filters.
    auto* owner = frame->CreateComponent("TIntLabel", *frame);

    client::TCommandTable t;
    t.AddField({"Region", client::ftString});
    t.AddRecord({client::TValue("N=North")});
    t.AddRecord({client::TValue("West")});

    LabelDrilldown(*owner, Item("Region", "FilterRegion"), &t, 0, 0);
    // Of "N=North" the filter keeps the part before the "=", the item's name without its caption.
    QCOMPARE(model::FilterOf(region)->ItemsString(), QString("N"));
    // A value without "=" is passed with one appended.
    LabelDrilldown(*owner, Item("region", "FilterRegion"), &t, 0, 1);
    // The item's field was given as "region" and the filter's reference is "Region", so letter
    // case does not stop the drill-down.
    QCOMPARE(model::FilterOf(region)->ItemsString(), QString("West"));
    // A filter of another dimension, a name that is no component, a record outside the reply.
    LabelDrilldown(*owner, Item("Region", "FilterProduct"), &t, 0, 0);
    // The filter was found by its name but filters Product, so the Region value is not put into
    // it.
    QCOMPARE(model::FilterOf(product)->ItemsString(), QString());
    LabelDrilldown(*owner, Item("Region", "Missing"), &t, 0, 0);
    LabelDrilldown(*owner, Item("Region", "FilterRegion"), &t, 0, 7);
    // Still the value of the earlier call: neither the unknown name nor record 7 of two records
    // reached the filter.
    QCOMPARE(model::FilterOf(region)->ItemsString(), QString("West"));
    // Record -1 clears it.
    LabelDrilldown(*owner, Item("Region", "FilterRegion"), &t, 0, -1);
    QCOMPARE(model::FilterOf(region)->ItemsString(), QString());

    // FilterProduct is listed already and turns Yellow in its place, FilterRegion is appended as
    // Blue, and the Year item, having no filter, adds nothing.
    QStringList names{"FilterProduct=Red"};
    CopyLabelDrilldownNames({Item("Region", "FilterRegion"), Item("Product", "FilterProduct"), Item("Year")}, names,
                            "Blue");
    QCOMPARE(names, (QStringList{"FilterProduct=Yellow", "FilterRegion=Blue"}));
  }

  void settings() {
    QVariantMap a = Item("Region");
    // Fixed UIDs in place of the generated ones make the section names below predictable.
    a.insert("UID", "A");
    QVariantMap b = Item("Year");
    b.insert("UID", "B");
    client::TIniStore s;
    SaveLabelSettings({a, b}, s, "Chart_", "Chart1", "Sales");
    QCOMPARE(QString::fromStdString(s.Text()),
             QString("[Chart_Chart1_Sales_Label_A]\nActive=1\nField=Region\nFieldCaption=Region\n"
                     "[Chart_Chart1_Sales_Label_B]\nActive=1\nField=Year\nFieldCaption=Year\n"));
    // The store is changed behind the items, so B's section now differs from the item and A has
    // none to read.
    s.WriteBool("Chart_Chart1_Sales_Label_B", "Active", false);
    s.EraseSection("Chart_Chart1_Sales_Label_A");
    // Changed after the save, so a load that still found A's old caption "Region" would show.
    a.insert("FieldCaption", "Area");
    QVariantList labels{a, b};
    // One item with a section is enough for true.
    QVERIFY(LoadLabelSettings(labels, s, "Chart_", "Chart1", "Sales"));
    // A's section is gone: A is left as it was.
    QCOMPARE(labels[0].toMap().value("FieldCaption").toString(), QString("Area"));
    QCOMPARE(labels[1].toMap().value("Active").toBool(), false);
    // The prefix is part of the section name, so a multi chart of the same view and table finds
    // none of these sections.
    QVERIFY(!LoadLabelSettings(labels, s, "MultiChart_", "Chart1", "Sales"));
  }
};

QTEST_MAIN(ChartLabelsTest)
#include "ChartLabelsTest.moc"
