#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// A row or a column of children with spacing; optionally sizes them (control) and shares spare room (expand).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);
    void CopyRowTo(HorizontalOrVerticalLayoutGroup& other) const;

private:
    void GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min, float& preferred,
                       float& flexible) const;
};

}  // namespace engine
