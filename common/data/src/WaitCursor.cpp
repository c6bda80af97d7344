/*
 * Shows one wait cursor however often On is called, and tracks the state even where no GUI
 * application runs.
 */
#include "zelq/data/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace zelq::data {

namespace {

bool gShown = false;
bool gKept = false;

bool HasGui() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

}  // namespace

void TWaitCursor::On(bool iKeep) {
  if (!gShown && HasGui()) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  gShown = true;
  if (!gKept) gKept = iKeep;
}

void TWaitCursor::Off(bool iForce) {
  // A kept cursor outlasts plain Off calls; a forced one ends it and clears the mark.
  if (!iForce && gKept) return;
  if (gShown && HasGui()) QGuiApplication::restoreOverrideCursor();
  gShown = false;
  gKept = false;
}

bool TWaitCursor::Shown() { return gShown; }
bool TWaitCursor::Kept() { return gKept; }

}  // namespace zelq::data
