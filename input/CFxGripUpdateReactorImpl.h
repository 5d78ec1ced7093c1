#pragma once
// CFxGripUpdateReactorImpl: the editor reactor that will refresh grips; attached to the editor
// from late in the start-up to the shutdown.
#include "CFxEditorReactor.h"

class CFxGripUpdateReactorImpl : public CFxEditorReactor
{
};
