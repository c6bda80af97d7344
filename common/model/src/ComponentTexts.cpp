/*
 * Builds display texts and request lines from a frame's filters. Filters are found by name in the
 * frame, and what they report about their items is joined into a group caption or handed to the
 * client library, which asks for it through a callback while it expands the lines.
 */
#include "zelq/model/ComponentTexts.h"

#include <QLocale>

#include "zelq/client/TextHelpers.h"
#include "zelq/model/Filter.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/model/Messenger.h"

namespace zelq::model {

// Values outside the known divisions read "Default". The others show their divisor in the default
// locale, so a divisor of 1000 reads "1,000" in English.
QString DivisionCaption(client::TDivision iValue) {
  if (iValue <= client::dvDefault || iValue > client::dvBillion) return LnStr("Default");
  return QLocale().toString(qlonglong(client::DivisionDivisor(iValue)));
}

QString DivisionButtonText(client::TDivision iValue) { return "[" + DivisionCaption(iValue) + "]"; }

QString GroupCaptionText(TFrame* iFrame, const QString& iCaption, TGroupCaption iMode, const QVariantList& iGroups) {
  if (iMode == gcCaption || iGroups.isEmpty() || !iFrame) return iCaption;
  QStringList parts;
  for (const QVariant& g : iGroups) {
    const QString name = g.toMap().value("Filter").toString();
    // An entry that is not a map, or has no "Filter", ends up with an empty name and is skipped.
    if (name.isEmpty()) continue;
    const IFilter* filter = FilterOf(iFrame->FindComponent(name));
    QString description;
    if (!filter || !filter->ItemsText(false, description)) continue;
    // The pair "\r\n" has to go first, or it would turn into two separators.
    description.replace("\r\n", ", ").replace('\n', ", ").replace('\r', ", ");
    parts << description;
  }
  const QString joined = parts.join(", ");
  // Without any filter text the plain caption is used. Otherwise "Region" with the texts "North"
  // and "South" gives "Region: North, South" in gcCaptionFilter mode, and "North, South" in the
  // other.
  if (joined.isEmpty()) return iCaption;
  return iMode == gcCaptionFilter && !iCaption.isEmpty() ? iCaption + ": " + joined : joined;
}

QStringList VisualScriptRequestLines(const TComponent& iComponent, const QStringList& iLines) {
  auto* frame = qobject_cast<TFrame*>(FrameOf(const_cast<TComponent*>(&iComponent)));
  // Only items and tree filters take part.
  auto filterOf = [frame](const QString& iName) -> TComponent* {
    TComponent* c = frame ? frame->FindComponent(iName.trimmed()) : nullptr;
    const IFilter* f = FilterOf(c);
    const bool kind = f && (f->FilterKind() == fkItemsFilter || f->FilterKind() == fkTreeFilter);
    // The reported kind and the component class both have to fit, otherwise the name is treated as
    // not found.
    return kind && (c->Class().Is("TIntItemsFilter") || c->Class().Is("TIntTreeFilter")) ? c : nullptr;
  };
  const client::TVisualInputText input = [&](client::TVisualInput iKind,
                                             std::string_view iValue) -> std::optional<std::string> {
    // No frame gives no answer at all, which differs from the empty text returned for a filter
    // that is not found.
    if (!frame) return std::nullopt;
    const QString value = QString::fromStdString(std::string(iValue));
    if (iKind == client::viFilter) {
      const IFilter* f = FilterOf(filterOf(value));
      return f ? f->ItemsString().toStdString() : std::string();
    }
    client::TStringArray names;
    client::ParseCommaList(std::string(iValue), names);
    QStringList lines;
    // Filters without a query line are left out, so the joined list has no empty places between
    // commas.
    for (const std::string& n : names)
      if (const IFilter* f = FilterOf(filterOf(QString::fromStdString(n))); f && !f->QueryLine().isEmpty())
        lines << f->QueryLine();
    return lines.join(',').toStdString();
  };
  client::TVisualLines lines;
  for (const QString& l : iLines) lines.push_back(l.toStdString());
  QStringList out;
  for (const std::string& l : client::VisualRequestLines(lines, input)) out << QString::fromStdString(l);
  return out;
}

}  // namespace zelq::model
