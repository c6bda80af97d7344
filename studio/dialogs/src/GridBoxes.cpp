#include "zelq/studio/GridBoxes.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <map>

#include "zelq/model/Language.h"

namespace zelq::studio {

using model::LnStr;

TGroupByBox::TGroupByBox(QWidget* iParent) : QWidget(iParent) {
  setObjectName("GroupByBox");
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  auto* label = new QLabel(LnStr("Group") + ":", this);
  EditGroupByColumn = new QComboBox(this);
  EditGroupByColumn->setObjectName("EditGroupByColumn");
  EditGroupByColumn->setAccessibleName(LnStr("Group"));
  layout->addWidget(label);
  layout->addWidget(EditGroupByColumn, 1);
  SetColumns({});
  connect(EditGroupByColumn, &QComboBox::currentIndexChanged, this, [this] { emit Changed(Column()); });
}

void TGroupByBox::SetColumns(const QStringList& iCaptions) {
  const QSignalBlocker quiet(EditGroupByColumn);
  const int kept = Column();
  EditGroupByColumn->clear();
  EditGroupByColumn->addItem("<" + LnStr("None") + ">", -1);
  for (int c = 0; c < iCaptions.size(); ++c) EditGroupByColumn->addItem(iCaptions[c], c);
  EditGroupByColumn->setCurrentIndex(std::max(0, EditGroupByColumn->findData(kept)));
}

int TGroupByBox::Column() const {
  return EditGroupByColumn->currentIndex() < 0 ? -1 : EditGroupByColumn->currentData().toInt();
}

void TGroupByBox::SetColumn(int iColumn) {
  EditGroupByColumn->setCurrentIndex(std::max(0, EditGroupByColumn->findData(iColumn)));
}

TFilterBox::TFilterBox(QWidget* iParent) : QWidget(iParent) {
  setObjectName("FilterBox");
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  ButtonFilterClear = new QPushButton(this);
  ButtonFilterClear->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  ButtonFilterClear->setObjectName("ButtonFilterClear");
  ButtonFilterClear->setAccessibleName(LnStr("Clear"));
  ButtonFilterClear->setToolTip(LnStr("Clear"));
  ButtonFilterClear->setFixedWidth(28);
  ButtonFilterClear->setAutoDefault(false);
  LabelFilter = new QLabel(this);
  LabelFilter->setObjectName("LabelFilter");
  layout->addWidget(ButtonFilterClear);
  layout->addWidget(LabelFilter, 1);
  connect(ButtonFilterClear, &QPushButton::clicked, this, &TFilterBox::Clear);
  Clear();
}

void TFilterBox::SetFilter(int iColumn, const QString& iCaption, const QString& iValue) {
  FColumn = iColumn;
  FValue = iValue;
  LabelFilter->setText(iColumn < 0 ? QString() : iCaption + " = " + iValue);
  ButtonFilterClear->setEnabled(iColumn >= 0);
  emit Changed();
}

void TFilterBox::Clear() {
  if (FColumn < 0 && !LabelFilter->text().isEmpty()) return;
  SetFilter(-1, {}, {});
}

void OfferHeaderFilter(QHeaderView& iHeader, TFilterBox& iBox, std::function<QStringList(int)> iValues) {
  iHeader.setContextMenuPolicy(Qt::CustomContextMenu);
  if (iHeader.objectName().isEmpty()) iHeader.setObjectName("GridHeader");
  QObject::connect(&iHeader, &QHeaderView::customContextMenuRequested, &iBox,
                   [header = &iHeader, box = &iBox, values = std::move(iValues)](const QPoint& iAt) {
                     const int column = header->logicalIndexAt(iAt);
                     if (column < 0) return;
                     const QString caption = header->model()->headerData(column, Qt::Horizontal).toString();
                     QMenu menu(header);
                     QAction* all = menu.addAction("(" + LnStr("All") + ")");
                     all->setObjectName("MenuFilterAll");
                     QObject::connect(all, &QAction::triggered, box, &TFilterBox::Clear);
                     QStringList seen;
                     for (const QString& v : values(column)) {
                       if (seen.contains(v)) continue;
                       seen << v;
                       QAction* a = menu.addAction(v.isEmpty() ? "(" + LnStr("Empty") + ")" : v);
                       a->setObjectName("MenuFilterValue" + QString::number(seen.size()));
                       QObject::connect(a, &QAction::triggered, box,
                                        [box, column, caption, v] { box->SetFilter(column, caption, v); });
                     }
                     menu.exec(header->mapToGlobal(iAt));
                   });
}

std::vector<TGroupedRow> GroupRows(const QStringList& iKeys, const QSet<QString>& iCollapsed) {
  // Keys in ascending order, any case; the first spelling met names the group.
  std::map<QString, std::vector<int>> groups;
  std::map<QString, QString> spelled;
  for (int i = 0; i < iKeys.size(); ++i) {
    const QString folded = iKeys[i].toCaseFolded();
    groups[folded].push_back(i);
    spelled.emplace(folded, iKeys[i]);
  }
  std::vector<TGroupedRow> rows;
  for (const auto& [folded, items] : groups) {
    const QString key = spelled[folded];
    const bool expanded = !iCollapsed.contains(key);
    rows.push_back({-1, key, int(items.size()), expanded});
    if (expanded)
      for (int i : items) rows.push_back({i, key, 0, true});
  }
  return rows;
}

}  // namespace zelq::studio
