#include "meta/PopupRace.h"

#include "meta/LiveEventPopupKit.h"

using namespace LiveEventPopupKit;

void PopupRace::Awake() { instance = this; }
void PopupRace::Close() { FlyHomeAndClose(this); }
PopupRace* PopupRace::Create(engine::Transform* parent) {
    return Build<PopupRace>(parent, "PopupRace", "race_title", "race_body", "flag");
}
