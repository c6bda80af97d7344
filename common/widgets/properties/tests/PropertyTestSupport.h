/*
 * Builds the component classes and the small worksheet that the inspector's tests work on.
 * Registry() makes the classes once and hands out the same registry on each call; TWorld makes a
 * fresh frame with three components of those classes, so that a test may change values without
 * touching the next one. Components keep referring to their class in the registry, which therefore
 * lives in a static.
 */
#pragma once
// A small world for the inspector's tests: classes with a row of every kind, a chart class, a
// frame, and where screenshots go.
#include <QDir>
#include <QWidget>

#include "PropertyShots.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Vocabulary.h"

namespace zelq::inspector::testing {

inline model::TClassRegistry& Registry() {
  using namespace model;
  // The lambda runs on the first call, and the result stays at one address until the program ends,
  // so pointers from Find remain good.
  static TClassRegistry r = [] {
    TClassRegistry reg;
    // Creates the components of the classes below. The frame class has no such function, since
    // TWorld constructs its frame directly.
    auto plain = [](const TComponentClass& c, QObject* p) { return new TComponent(c, p); };
    TComponentClass frame{
        "TIntFrame", "Worksheet", "", {IntegerProperty("Version", 1), StringsProperty("Infos")}, nullptr};
    frame.InspectorList = {"Infos", "Version"};
    reg.Register(frame);
    TComponentClass thing{"TIntThing", "Thing", "ioEdit", ComponentVocabulary(), plain};
    Append(thing.Properties, ControlVocabulary(cfStudio, true));
    TPropertyInfo hidden = IntegerProperty("Hidden");
    // Lets the tests see that a row marked like this stays out even when all rows are asked for.
    hidden.Shown = false;
    TPropertyInfo items = CollectionProperty("Items", {FloatProperty("Value"), StringProperty("Title")});
    items.ItemClass = "TThingItem";
    Append(thing.Properties, {StringProperty("Caption"), IntegerProperty("Count"), FloatProperty("Ratio"),
                              BoolProperty("Active"), IdentProperty("Kind", "kA", {"kA", "kB", "kC"}),
                              SetProperty("Options", {"soA", "soB", "soC"}), StringsProperty("Lines"), items,
                              Typed(IdentProperty("Pattern", "ptNone", {"ptNone", "ptCross"}), "TPattern"),
                              Typed(IntegerProperty("FillColor", -16777216), "TAlphaColor"), ReferenceProperty("Link"),
                              hidden, ComputedProperty("Total", pkInteger, "Integer", [](const TComponent& c) {
                                // Follows Count and has no stored value: a Count of -7 gives -14.
                                return QVariant(c.Value("Count").toLongLong() * 2);
                              })});
    TPropertyInfo picture;
    picture.Name = "Picture";
    picture.Kind = pkBinary;
    picture.TypeName = "TPicture";
    thing.Properties.push_back(picture);
    thing.InspectorList = {"Caption", "Count", "Font", "Font.Name", "Name", "Options", "Options.soB"};
    thing.Groups = {{"Font", "TFont"}};
    reg.Register(thing);
    TComponentClass chart{"TIntChartThing", "Chart", "", ComponentVocabulary(), plain};
    chart.Ancestors = {"TChart"};
    Append(chart.Properties,
           {StringProperty("Title.Text"), BoolProperty("Gradient.Visible"), IntegerProperty("BackWall.Shadow.Size"),
            IntegerProperty("BackWall.Size"), BoolProperty("LeftAxis.Visible"), BoolProperty("SubGradientOn"),
            BoolProperty("Emboss"), BoolProperty("ParentChart")});
    chart.Groups = {{"LeftAxis", "TChartAxis"}};
    reg.Register(chart);
    // A copy of the chart class in which the name and the ancestor differ. It keeps ParentChart,
    // so a row missing for a series is missing because of the ancestor.
    TComponentClass series = chart;
    series.ClassName = "TIntSeriesThing";
    series.Ancestors = {"TChartSeries"};
    reg.Register(series);
    TComponentClass tabs{"TIntTabControl", "Tabs", "", ComponentVocabulary(), plain, true};
    Append(tabs.Properties, {IntegerProperty("TabIndex", -1)});
    reg.Register(tabs);
    TComponentClass tab{"TIntTab", "Tab", "", ComponentVocabulary(), plain};
    Append(tab.Properties, {StringProperty("Text"), BoolProperty("Visible", true)});
    reg.Register(tab);
    return reg;
  }();
  return r;
}

// The frame is the parent of the three components; the pointers do not own them.
struct TWorld {
  model::TFrame Frame{*Registry().Find("TIntFrame"), Registry(), 20};
  model::TComponent* Thing;
  model::TComponent* Other;
  model::TComponent* Chart;
  // Made as a read worksheet is: unmodified, without undo steps.
  model::TComponent* Make(const char* iClass, const char* iName, model::TComponent* iParent = nullptr) {
    // The result of Find is used without a test, so iClass must be registered and must have a
    // create function, which TIntFrame has not.
    const model::TComponentClass& c = *Registry().Find(iClass);
    model::TComponent* x = c.Create(c, iParent ? iParent : &Frame);
    x->SetName(iName);
    return x;
  }
  TWorld() {
    Thing = Make("TIntThing", "Thing");
    Other = Make("TIntThing", "Other");
    Chart = Make("TIntChartThing", "Chart");
  }
};

}  // namespace zelq::inspector::testing
