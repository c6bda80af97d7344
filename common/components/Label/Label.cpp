#include "Label/Label.h"

#include <QLabel>

#include "zelq/model/Vocabulary.h"

namespace zelq::components {

using namespace zelq::model;

QWidget* MakeLabelView(TComponent& c, widgets::TWorksheetView&, QWidget* iParent) {
  const QString text = c.Class().Find("Caption") ? c.Value("Caption").toString() : c.Value("Text").toString();
  auto* label = new QLabel(text, iParent);
  widgets::ApplyCommon(label, c);
  label->setAccessibleName(text);
  label->setWordWrap(c.Value("WordWrap").toBool());
  QFont font = label->font();
  const QStringList style = c.Value("Font.Style").toStringList();
  font.setBold(style.contains("fsBold"));
  font.setItalic(style.contains("fsItalic"));
  font.setUnderline(style.contains("fsUnderline"));
  font.setStrikeOut(style.contains("fsStrikeOut"));
  const qlonglong size = c.Value("Font.Size").toLongLong();
  if (size != 0) font.setPixelSize(int(std::clamp<qlonglong>(std::llabs(size), 4, 400)));
  label->setFont(font);
  if (c.Value("Margin").toBool()) label->setContentsMargins(2, 2, 2, 2);
  return label;
}

widgets::TKindDescriptor LabelKind() {
  auto plain = [](const TComponentClass& c, QObject* p) { return new TComponent(c, p); };
  widgets::TKindDescriptor k{"TIntLabel", {}, {}, MakeLabelView};
  TComponentClass studio{
      "TIntLabel", "Label",
      "ioDropToFrame,ioDropToGrid,ioDropToPage,ioEdit,ioEditCut,ioEditCopy,ioEditDuplicate,ioEditClear",
      ComponentVocabulary(), plain};
  Append(studio.Properties, ControlVocabulary(cfStudio, true));
  Append(studio.Properties, {StringProperty("Caption"), BoolProperty("WordWrap")});
  studio.Image = 107;
  studio.Palette = {"Worksheet", "Label", "Label", 302, 2, {}, "AfterDrop"};
  studio.InspectorList = {"Border",
                          "Caption",
                          "Help",
                          "Name",
                          "Style",
                          "Style.Font",
                          "Style.Font.Name",
                          "Style.Font.Size",
                          "Style.Font.Style",
                          "Style.Font.Style.fsBold",
                          "Style.Font.Style.fsItalic",
                          "Style.Font.Style.fsStrikeout",
                          "Style.Font.Style.fsUnderline"};
  k.Studio = std::move(studio);

  TComponentClass presenter{"TIntLabel", "Label",
                            "ioDropToFrame,ioDropToGrid,ioDropToPanel,ioDropToTab,ioEditCut,ioEditCopy,ioEditDuplicate,"
                            "ioEditClear,ioLayout,ioPopup",
                            ComponentVocabulary(), plain};
  Append(presenter.Properties, ControlVocabulary(cfPresenter, true));
  Append(presenter.Properties, MarginProperties());
  Append(presenter.Properties, {StringProperty("Text"), BoolProperty("WordWrap")});
  presenter.Image = 13;
  presenter.Palette = {"Worksheet", "Label", "Label", 302, 2, {}, "AfterDrop"};
  presenter.InspectorList = {"BorderColor", "BorderWidth", "Color", "Name", "Text", "TextSettings"};
  k.Presenter = std::move(presenter);
  return k;
}

}  // namespace zelq::components
