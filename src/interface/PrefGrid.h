// What the grid page of the document preferences binds beyond its values:
// the shown box and the kind radios rebuild the grid's display list and
// redraw the document while the grid is shown; the point-list radio first
// asks for the point file, reads it and shows its name in 'name'.
#pragma once

namespace kiv::qt {
class TView;
}

void ActionModifGrid(kiv::qt::TView* control);
void ActionSelectFile(kiv::qt::TView* control);
