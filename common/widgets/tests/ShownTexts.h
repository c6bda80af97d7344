#pragma once
// The texts a window shows a user (its title, menus and entries with their hints, labels,
// buttons, tabs, tool bars, item views' headers), each under the path of names it was found
// at; and the texts the code hands to the translation as literals. Tests compare the texts of
// one window built in English and in German: a text that stays English is a text the
// translation misses.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QDirIterator>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolBar>
#include <map>
#include <set>

#include "zelq/model/Language.h"

namespace zelq::widgets::testing {

inline QString PathOf(QObject* iObject) {
  QStringList parts;
  for (QObject* o = iObject; o; o = o->parent()) {
    QString part = o->objectName();
    if (part.isEmpty() && o->parent()) {
      // Unnamed: its class and its place among its parent's children.
      part = QString("%1[%2]").arg(o->metaObject()->className()).arg(o->parent()->children().indexOf(o));
    }
    parts.prepend(part);
  }
  return parts.join('/');
}

inline std::map<QString, QString> ShownTexts(QWidget& iWindow) {
  std::map<QString, QString> texts;
  auto add = [&](const QString& iKey, const QString& iText) {
    if (!iText.trimmed().isEmpty()) texts[iKey] = QString(iText).remove('&');
  };
  add(PathOf(&iWindow) + "#title", iWindow.windowTitle());
  for (QAction* a : iWindow.findChildren<QAction*>()) {
    if (a->isSeparator()) continue;
    add(PathOf(a) + "#text", a->text());
    add(PathOf(a) + "#hint", a->toolTip());
  }
  for (QLabel* l : iWindow.findChildren<QLabel*>()) add(PathOf(l) + "#text", l->text());
  for (QAbstractButton* b : iWindow.findChildren<QAbstractButton*>()) add(PathOf(b) + "#text", b->text());
  for (QTabWidget* t : iWindow.findChildren<QTabWidget*>())
    for (int i = 0; i < t->count(); ++i) add(PathOf(t) + "#tab" + QString::number(i), t->tabText(i));
  for (QToolBar* t : iWindow.findChildren<QToolBar*>()) add(PathOf(t) + "#title", t->windowTitle());
  for (QMenu* m : iWindow.findChildren<QMenu*>()) add(PathOf(m) + "#title", m->title());
  for (QAbstractItemView* v : iWindow.findChildren<QAbstractItemView*>())
    if (v->model())
      for (int c = 0; c < v->model()->columnCount(); ++c)
        add(PathOf(v) + "#header" + QString::number(c), v->model()->headerData(c, Qt::Horizontal).toString());
  return texts;
}

// What a dialog shows added to ioTexts; the dialog freed.
inline void MergeShownTexts(std::map<QString, QString>& ioTexts, QWidget* iDialog) {
  const std::map<QString, QString> shown = ShownTexts(*iDialog);
  ioTexts.insert(shown.begin(), shown.end());
  delete iDialog;
}

// The English texts that the German window shows unchanged, but for those that are the same in
// German (iSame).
inline QStringList Untranslated(const std::map<QString, QString>& iEnglish, const std::map<QString, QString>& iGerman,
                                const std::set<QString>& iSame) {
  // The recent connections are data; a hint is its caption with the shortcut after it.
  static const QRegularExpression data("/MenuRecent\\d+#"), shortcut(" \\([^()]*\\)$");
  QStringList left;
  for (const auto& [key, text] : iEnglish) {
    const auto german = iGerman.find(key);
    if (german == iGerman.end() || german->second != text || key.contains(data)) continue;
    if (!iSame.count(QString(text).remove(shortcut))) left << key.section('/', -1) + ": " + text;
  }
  left.removeDuplicates();
  return left;
}

// The literals handed to LnStr and LnFormat in the sources below the folders (tests left out).
inline QStringList TranslatedLiterals(const QStringList& iFolders) {
  static const QRegularExpression call(R"re(\bLn(?:Str|Format)\(\s*(?:QString\()?"((?:[^"\\]|\\.)*)")re");
  QStringList literals;
  for (const QString& folder : iFolders) {
    QDirIterator files(folder, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      const QString file = files.next();
      if (file.contains("/tests/")) continue;
      QFile f(file);
      if (!f.open(QIODevice::ReadOnly)) continue;
      const QString text = QString::fromUtf8(f.readAll());
      for (auto m = call.globalMatch(text); m.hasNext();) literals << m.next().captured(1).replace("\\\"", "\"");
    }
  }
  literals.removeDuplicates();
  literals.removeAll("-");
  return literals;
}

// What the German texts of a program miss, the language German now: the texts its windows show
// unchanged (iEnglish, iGerman) and the literals below iFolders without a German text, but for
// those that are the same in German (iSame).
inline QStringList MissingGerman(const std::map<QString, QString>& iEnglish, const std::map<QString, QString>& iGerman,
                                 const std::set<QString>& iSame, const QStringList& iFolders) {
  QStringList missing = Untranslated(iEnglish, iGerman, iSame);
  for (const QString& text : TranslatedLiterals(iFolders))
    if (model::LnStr(text) == text && !iSame.count(text)) missing << text;
  return missing;
}

}  // namespace zelq::widgets::testing
