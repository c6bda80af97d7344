#pragma once
// The studio's windows, one header each: the main window, its pages, the log-on window and the
// test window, the menu rows and the globals they share.
#include "zelq/studio/DesignPageControl.h"
#include "zelq/studio/StudioActions.h"
#include "zelq/studio/StudioGlobals.h"
#include "zelq/studio/StudioKinds.h"
#include "zelq/studio/WinLogonForm.h"
#include "zelq/studio/WinStartForm.h"
#include "zelq/studio/WinTestForm.h"
