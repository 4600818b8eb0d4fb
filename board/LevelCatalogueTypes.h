#pragma once

// Which board of a level: the easy first step or the hard second step.
enum class LevelStepType { Step1 = 0, Step2 = 1 };

// The obstacle class of a step.
enum class LevelType { Notset = 0, Normal = 1, ItemKey = 2, ItemBomb_Move = 3, ItemBomb_Time = 4, ItemIceScrew = 5, ItemIceIron = 6 };

// The difficulty of a level or step.
enum class LevelRate { Notset = 0, Easy = 1, Normal = 2, Medium = 3, Hard = 4, SuperHard = 5 };

// The result of a board request. LimitLevel and LimitPool are never produced.
enum class ExceptionLoadLevelType { None = 0, LimitLevel = 1, LimitPool = 2, RemoteDownloadFail = 3, Other = 4, RemoteNonExistLevel = 5 };
