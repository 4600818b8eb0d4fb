#include "screens/common/UIFeedback.h"

void UIFeedback::Click() {}
void UIFeedback::PopupClick() {}
void UIFeedback::Vibrate() {}
