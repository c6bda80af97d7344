#pragma once
// Building blocks of the stored-property tables. The control properties that both programs
// write for their visual classes form one base vocabulary; each class then adds its own.
#include <QStringList>
#include <functional>
#include <vector>

#include "zelq/model/Component.h"

namespace zelq::model {

TPropertyInfo IntegerProperty(const QString& iName, qlonglong iDefault = 0);
TPropertyInfo FloatProperty(const QString& iName);
TPropertyInfo BoolProperty(const QString& iName, bool iDefault = false);
TPropertyInfo IdentProperty(const QString& iName, const QString& iDefault, const QStringList& iValues = {});
TPropertyInfo SetProperty(const QString& iName, const QStringList& iValues = {});
TPropertyInfo StringProperty(const QString& iName);
TPropertyInfo StringsProperty(const QString& iName);
TPropertyInfo ReferenceProperty(const QString& iName);
TPropertyInfo CollectionProperty(const QString& iName, std::vector<TPropertyInfo> iItem);

// Rows every class carries first: the component's Name ("TComponentName", edited by renaming,
// never stored) and its IntOptions (read-only, never stored).
std::vector<TPropertyInfo> ComponentVocabulary();
// A row whose value another function computes; with a setter it can be edited and read.
TPropertyInfo ComputedProperty(const QString& iName, TPropKind iKind, const QString& iTypeName,
                               std::function<QVariant(const TComponent&)> iGet,
                               std::function<bool(TComponent&, const QVariant&)> iSet = {});
// The presenter's Margin: true when all four margins are 2, writing sets them to 2 or 0. The
// margins themselves are hidden rows that are never stored.
std::vector<TPropertyInfo> MarginProperties();
// A row with its inspector type.
TPropertyInfo Typed(TPropertyInfo iInfo, const QString& iTypeName);

// The alignments of controls.
QStringList AlignValues();

enum TColorForm {
  cfStudio,     // 32-bit with red in the low byte; 536870912 is the default colour
  cfPresenter,  // ARGB; opaque black (FF000000, written -16777216) means "not set"
};

// Left, Top, Width, Height, Align, (studio) Margins.Left/Top/Right/Bottom, Visible, TabOrder,
// Hint, then the font and the colour when iFont.
std::vector<TPropertyInfo> ControlVocabulary(TColorForm iColors, bool iFont);
// The grid panel's collections: ColumnCollection and RowCollection (SizeStyle, Value) and
// ControlCollection (Column, ColumnSpan, Control, Row, RowSpan).
std::vector<TPropertyInfo> GridCollections();

// Appends b to a.
void Append(std::vector<TPropertyInfo>& a, std::vector<TPropertyInfo> b);

}  // namespace zelq::model
