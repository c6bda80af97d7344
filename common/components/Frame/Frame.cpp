#include "Frame/Frame.h"

#include "zelq/model/Vocabulary.h"

namespace zelq::components {

using namespace zelq::model;

widgets::TKindDescriptor FrameKind() {
  widgets::TKindDescriptor k{"TIntFrame", {}, {}, {}};
  TComponentClass studio{"TIntFrame", "Worksheet", "ioEdit,ioEditPaste", ComponentVocabulary(), nullptr, true};
  Append(studio.Properties, ControlVocabulary(cfStudio, false));
  Append(studio.Properties, {IntegerProperty("Version", 1), BoolProperty("LoadSaveSettings"), StringProperty("Printer"),
                             StringProperty("PrinterCaption"), BoolProperty("PrinterPageBreak", true),
                             StringsProperty("PrinterObjects"), StringProperty("Script"), StringsProperty("Infos")});
  studio.Image = 210;
  studio.InspectorList = {"Infos", "LoadSaveSettings", "Script", "Version"};
  // An ordinary worksheet holds its layout grid, which takes the drops; an empty frame takes
  // palette entries and database objects, never a moved component.
  studio.Drops = {"", true, true};
  k.Studio = std::move(studio);

  TComponentClass presenter{"TIntFrame", "Worksheet", "ioEditPaste", ComponentVocabulary(), nullptr, true};
  Append(presenter.Properties,
         {IntegerProperty("Version", 1), StringsProperty("Infos"), BoolProperty("LoadSaveSettings")});
  presenter.Image = 65;
  presenter.InspectorList = {"Infos", "LoadSaveSettings", "Version"};
  // Only while it holds nothing but the filter panel and its splitter.
  presenter.Drops = {"DropToFrame", true, true};
  k.Presenter = std::move(presenter);
  return k;
}

}  // namespace zelq::components
