#include "screens/home/HomeScene.h"

#include "engine/core/GameObject.h"
#include "screens/home/FormHome.h"

void BuildHomeScene() { engine::GameObject::Create("FormHome")->AddComponent<FormHome>(); }
