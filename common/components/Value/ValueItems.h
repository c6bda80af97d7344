#pragma once
// The value items both programs' value components (and the map chart's bindings, and the
// scheduler's fields on the same base) keep in their Values collection: one named field of the
// table, aggregated, grouped, divided and formatted. Items are collection items (maps by
// property name), changed as a whole list through the owner; these are the rules their setters
// keep, the rows they are stored with, and what the request and the display read of them.
// User-interface thread only.
#include <QColor>
#include <QJsonObject>
#include <QRect>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <string>
#include <vector>

#include "zelq/client/DataLines.h"
#include "zelq/client/ValueLines.h"
#include "zelq/model/Component.h"

namespace zelq::components {

enum TValueProgram { vpStudio, vpPresenter };

// The item's stored rows: UID, Kind, Field, FieldCaption, FieldCalc (the presenter writes
// FieldCalc before FieldCaption), DateCalc, DateOffset, Groups, Format, Division, DivisionFixed.
std::vector<model::TPropertyInfo> ValueItemProperties(TValueProgram iProgram, const model::TPropertyInfo& iGroups);

// What a new item holds: a new UID, the kind, calculation and field (trimmed), "#,##0", the
// caption or, when it is empty, the field.
QVariantMap NewValueItem(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                         const QString& iCaption);
// A copy of iSource under a new UID and iCaption: kind, field, calculation, format, date
// calculation and offset, groups, division and DivisionFixed are taken, nothing else.
QVariantMap CopyValueItem(const QVariantMap& iSource, const QString& iCaption);

// Which kinds an item takes (the value items' fkDouble and fkCalcDouble; a scheduler field
// takes every kind) and which calculations follow the kind.
struct TValueItemRules {
  bool AnyKind = false;
};

// The items as their setters leave them, item by item against the old list (same place):
// a kind the rules refuse keeps the old one; Field trimmed; FieldCalc, DateCalc and DateOffset
// kept as they were unless the (old) kind is fkDouble or fkString; Division and DivisionFixed
// kept unless the kind is a number. A caption changed on the same item (same UID) renames its
// group in ioScript (unless iReading); gives whether ioScript changed.
QVariantList NormalisedValueItems(const QVariantList& iOld, const QVariantList& iNew, QStringList& ioScript,
                                  bool& oScriptChanged, const TValueItemRules& iRules = {});

// The new division for every number item that is not fixed and has another; false when none.
bool ChangeValueDivision(QVariantList& ioItems, client::TDivision iDivision);

// The items as the request and the display read them (groups by their command texts).
std::vector<client::TBinding> ValueBindings(const QVariantList& iItems, const model::TComponent* iSender);

// The first item whose FieldCaption (or Field) equals the text, letters without case, not
// trimmed; -1 when none.
int FindValueCaption(const QVariantList& iItems, const QString& iCaption);
int FindValueField(const QVariantList& iItems, const QString& iField);

// The captions of the items whose kind is among iKinds ("fkDouble" …; all when empty).
QStringList ValueCaptions(const QVariantList& iItems, const QStringList& iKinds);

// The per-user Field and FieldCaption of each item, in the section iSection gives for the item's UID.
// Loading changes only iItems, and says whether any item had settings stored.
void SaveValueItemSettings(client::TIniStore& ioStore, const QVariantList& iItems,
                           const std::function<std::string(const QString&)>& iSection);
bool LoadValueItemSettings(const client::TIniStore& iStore, QVariantList& ioItems,
                           const std::function<std::string(const QString&)>& iSection);

// The visual script with the item's group copied to a new caption, or deleted.
QStringList CopyScriptGroup(const QStringList& iScript, const QString& iOld, const QString& iNew);
QStringList DeleteScriptGroup(const QStringList& iScript, const QString& iName);

// ---- the painted value ----

// The arrow square in a control of iSize: the side of the component's ArrowSize, at most the
// height, centred vertically, 10 from the left edge (apLeft) or ending 10 before the right edge
// (apRight); empty without an arrow.
QRect ValueArrowSquare(const model::TComponent& iValue, QSize iSize);
// What the driver reads of a shown value: its text, its arrow ("arNone" without a square) and
// the colours it is painted in.
QJsonObject ValueShownData(const client::TValueShown& iShown, bool iSquare, const QColor& iArrow, const QColor& iText);

}  // namespace zelq::components
