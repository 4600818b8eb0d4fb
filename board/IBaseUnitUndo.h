#pragma once

// A board piece that undo restores: one snapshot pushed per save, one popped per undo.
class IBaseUnitUndo {
public:
    virtual ~IBaseUnitUndo() = default;
    virtual void AddDataUndo() = 0;
    virtual void UnDo() = 0;
};
