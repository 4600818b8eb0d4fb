/*
 * Exercises the pools that hand out copies of a template for each PoolType, from preloading and
 * spawning to returning, collecting, releasing and changing scenes. A piece is either waiting in
 * its pool's queue or handed out, and the tests follow it through counts, parent, active flag and
 * identity. SimplePool is used through static functions, so all callers in a test share its pools.
 * Tests that destroy something run a frame before looking at the result, and use Ref where they
 * must see that an object is gone.
 */
#include <memory>
#include <string>
#include <vector>

#include "PoolsFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "foundation/PoolControler.h"
#include "foundation/SimplePool.h"

namespace {

class Piece : public GameUnit {
public:
    std::unique_ptr<engine::Component> Clone() const override {
        auto copy = std::make_unique<Piece>();
        // A new component starts with its own default kind, so the kind has to be carried over or
        // LivePieces would not count the copy.
        copy->poolType = poolType;
        return copy;
    }
};

// Same behaviour as Piece but an unrelated class, used to ask a pool for a type its pieces don't
// have.
class OtherPiece : public GameUnit {
public:
    std::unique_ptr<engine::Component> Clone() const override {
        auto copy = std::make_unique<OtherPiece>();
        copy->poolType = poolType;
        return copy;
    }
};

// An inactive template, as the board makes them.
Piece* MakeTemplate(PoolType kind, const std::string& name, engine::Transform* parent = nullptr) {
    auto* go = engine::GameObject::Create(name, parent);
    auto* piece = go->AddComponent<Piece>();
    piece->poolType = kind;
    go->SetActive(false);
    return piece;
}

engine::Transform* MakeRoot(const std::string& name, bool kept = false) {
    auto* go = engine::GameObject::Create(name);
    // Keeps the root, and whatever is parented under it, alive when another scene loads.
    if (kept) engine::DontDestroyOnLoad(go);
    return go->transform();
}

// Live pieces of a kind in the loaded scenes, inactive ones included, templates excluded.
int LivePieces(PoolType kind, const GameUnit* exclude = nullptr) {
    int n = 0;
    // The true argument includes inactive objects, which waiting pieces are. Only the one template
    // passed as exclude is left out, so callers with a template in the scene must pass it.
    for (auto* unit : engine::FindObjectsOfType<GameUnit>(true)) n += unit->poolType == kind && unit != exclude;
    return n;
}

int Waiting(PoolType kind) {
    SimplePool::Pool* pool = SimplePool::GetPool(kind);
    if (!pool) return 0;
    // Count covers handed-out pieces as well as waiting ones, so the active ones are taken off.
    // This needs a pool that tracks its active pieces. A kind without a pool gives 0.
    return pool->Count() - static_cast<int>(pool->Active().size());
}

}  // namespace

TEST_F(PoolsTest, PreloadTopsUpToTheAmountAndReusesWaitingPieces) {
    struct Case {
        int waiting, qty, expectedCopies, expectedWaiting;
    };
    // The amount is a target for the waiting pieces, not a number to add: with 2 waiting, a
    // preload of 5 makes 3 copies. With 5 waiting, a preload of 3 makes none and removes none.
    const Case cases[] = {{0, 3, 3, 3}, {5, 3, 0, 5}, {2, 5, 3, 5}, {4, 0, 0, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE("waiting " + std::to_string(c.waiting) + ", preload " + std::to_string(c.qty));
        SimplePool::Reset();
        Piece* tmpl = MakeTemplate(PoolType::Screw, "screw");
        engine::Transform* root = MakeRoot("holder");
        // Skipped for 0, so that in those cases the second preload is the one that meets a kind
        // with no pool yet.
        if (c.waiting > 0) SimplePool::Preload(tmpl, c.waiting, root, true);
        int before = LivePieces(PoolType::Screw, tmpl);
        SimplePool::Preload(tmpl, c.qty, root, true);
        EXPECT_EQ(LivePieces(PoolType::Screw, tmpl) - before, c.expectedCopies);
        EXPECT_EQ(Waiting(PoolType::Screw), c.expectedWaiting);
        EXPECT_TRUE(SimplePool::GetAllUnitIsActive(PoolType::Screw).empty());
        EXPECT_EQ(root->childCount(), c.expectedWaiting);
        engine::Destroy(root->gameObject());
        engine::Destroy(tmpl->gameObject());
        // Lets the destruction finish, so the next case does not find this one's objects.
        Frames(1);
    }
}

TEST_F(PoolsTest, PreloadWithoutTemplateLogsTheHolderAndTouchesNoPool) {
    LogCapture log;
    // Without a template there is no kind to file the pool under, so the log can only name the
    // holder.
    SimplePool::Preload(nullptr, 3, MakeRoot("Screws"), true);
    EXPECT_EQ(log.Count("Screws : IS EMPTY!!!"), 1);
    EXPECT_EQ(SimplePool::GetPool(PoolType::Screw), nullptr);
}

TEST_F(PoolsTest, ReturningAPieceTwiceQueuesItOnce) {
    Piece* tmpl = MakeTemplate(PoolType::Screw, "screw");
    SimplePool::Preload(tmpl, 1, MakeRoot("holder"), true);
    GameUnit* piece = SimplePool::Spawn(tmpl);
    ASSERT_NE(piece, nullptr);
    EXPECT_TRUE(piece->gameObject()->activeSelf());
    SimplePool::Despawn(piece);
    // The second return must change nothing. If the piece were queued twice, the two spawns below
    // would hand the same object to two owners.
    SimplePool::Despawn(piece);
    EXPECT_FALSE(piece->gameObject()->activeSelf());
    EXPECT_EQ(Waiting(PoolType::Screw), 1);

    GameUnit* first = SimplePool::Spawn(tmpl);
    GameUnit* second = SimplePool::Spawn(tmpl);
    EXPECT_EQ(first, piece);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, piece);  // an empty queue makes a new copy
    // A copy made on demand goes under the root given at preload, just like the preloaded ones.
    EXPECT_EQ(second->transform()->parent(), SimplePool::GetPool(PoolType::Screw)->Root());
    EXPECT_EQ(SimplePool::GetAllUnitIsActive(tmpl).size(), 2u);
}

TEST_F(PoolsTest, WaitingPiecesComeBackFirstInFirstOutAcrossGrowthAndLosses) {
    Piece* tmpl = MakeTemplate(PoolType::Screw, "screw");
    SimplePool::Preload(tmpl, 3, MakeRoot("holder"), true);
    GameUnit* a = SimplePool::Spawn(tmpl);
    GameUnit* b = SimplePool::Spawn(tmpl);
    GameUnit* c = SimplePool::Spawn(tmpl);
    // Returned in a different order than they were spawned, so the checks below tell first in,
    // first out from both the spawn order and last in, first out.
    for (GameUnit* unit : {c, a, b}) SimplePool::Despawn(unit);
    // Three pieces wait already, so 9 copies join behind c, a and b. Growing the queue must not
    // disturb that order.
    SimplePool::Preload(tmpl, 12, nullptr, true);  // the queue grows past its first size
    EXPECT_EQ(Waiting(PoolType::Screw), 12);
    EXPECT_EQ(SimplePool::Spawn(tmpl), c);
    EXPECT_EQ(SimplePool::Spawn(tmpl), a);
    GameUnit* third = SimplePool::Spawn(tmpl);
    EXPECT_EQ(third, b);

    // a waiting piece destroyed by someone else is skipped
    GameUnit* next = SimplePool::Spawn(tmpl);
    GameUnit* after = SimplePool::Spawn(tmpl);
    // Returned ahead of next, so the piece about to be destroyed stands before it in the queue.
    SimplePool::Despawn(after);
    SimplePool::Despawn(next);
    // A Ref turns false once its object is destroyed, which a raw pointer could not show.
    engine::Ref<GameUnit> gone(after);
    engine::Destroy(after->gameObject());
    Frames(1);
    ASSERT_FALSE(gone);
    // Of the 12 waiting pieces 5 were taken, so 7 stand before the two returned ones. After these
    // the queue meets the destroyed piece and must pass over it to reach next.
    for (int i = 0; i < 7; ++i) SimplePool::Spawn(tmpl);
    EXPECT_EQ(SimplePool::Spawn(tmpl), next);
}

TEST_F(PoolsTest, PiecesSpawnedUnderACallersParentGoBackUnderThePoolRoot) {
    Piece* tmpl = MakeTemplate(PoolType::Lock, "lock");
    engine::Transform* root = MakeRoot("holder");
    SimplePool::Preload(tmpl, 2, root, true);
    engine::Transform* hole = MakeRoot("hole");
    // Moved off the origin so that local and world positions differ.
    hole->SetPosition({4, 0, 0});

    // With a parent the position is local to it: (0, 1, 0) under a hole at x = 4 ends up at (4, 1,
    // 0) in the world.
    Piece* inParent = SimplePool::Spawn<Piece>(tmpl, engine::Vector3(0, 1, 0), engine::Quaternion::identity(), hole);
    ASSERT_NE(inParent, nullptr);
    EXPECT_EQ(inParent->transform()->parent(), hole);
    EXPECT_EQ(inParent->transform()->position(), engine::Vector3(4, 1, 0));

    Piece* placed = SimplePool::Spawn<Piece>(PoolType::Lock, engine::Vector3(-2, 3, 0), engine::Quaternion::identity());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->transform()->position(), engine::Vector3(-2, 3, 0));

    SimplePool::Despawn(inParent);
    SimplePool::Despawn(placed);
    EXPECT_EQ(inParent->transform()->parent(), root);
    EXPECT_EQ(placed->transform()->parent(), root);
    EXPECT_EQ(placed->transform()->position(), engine::Vector3(-2, 3, 0));  // returned where it was
    EXPECT_FALSE(placed->gameObject()->activeSelf());
}

TEST_F(PoolsTest, SpawnOfTheWrongClassGivesNothingAndKeepsThePieceHandedOut) {
    Piece* tmpl = MakeTemplate(PoolType::AdsHole, "badge");
    SimplePool::Preload(tmpl, 1, MakeRoot("holder"), true);
    // The piece has left the queue by the time its class turns out wrong, so the call gives null
    // and the piece still counts as handed out.
    EXPECT_EQ(SimplePool::Spawn<OtherPiece>(PoolType::AdsHole), nullptr);
    EXPECT_EQ(SimplePool::GetAllUnitIsActive(PoolType::AdsHole).size(), 1u);
}

// With no pool of its kind to go back to, a returned piece is destroyed instead of hidden.
TEST_F(PoolsTest, APieceWithoutPoolIsDestroyedWhenReturned) {
    auto* go = engine::GameObject::Create("key");
    auto* piece = go->AddComponent<Piece>();
    piece->poolType = PoolType::Key;
    engine::Ref<engine::GameObject> ref(go);
    SimplePool::Despawn(piece);
    Frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(PoolsTest, CollectTakesBackTrackedPiecesOnly) {
    Piece* tracked = MakeTemplate(PoolType::Screw, "screw");
    Piece* untracked = MakeTemplate(PoolType::Lock, "lock");
    SimplePool::Preload(tracked, 2, MakeRoot("screws"), true);
    // The last argument turns tracking off for this pool, so it has no record of what it handed
    // out and collecting cannot find those pieces.
    SimplePool::Preload(untracked, 2, MakeRoot("locks"), false);
    GameUnit* a = SimplePool::Spawn(tracked);
    GameUnit* b = SimplePool::Spawn(tracked);
    GameUnit* lock = SimplePool::Spawn(untracked);
    // Being inactive is not the same as being returned: the piece stays in the active set until it
    // is collected. Collecting must then queue it once, giving 2 waiting pieces and not 3.
    b->gameObject()->SetActive(false);  // hidden by someone else: still taken back, once

    SimplePool::CollectAll();
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_TRUE(SimplePool::GetAllUnitIsActive(PoolType::Screw).empty());
    EXPECT_EQ(Waiting(PoolType::Screw), 2);
    EXPECT_TRUE(lock->gameObject()->activeSelf());
    EXPECT_TRUE(SimplePool::GetAllUnitIsActive(PoolType::Lock).empty());  // no tracking, no set
    SimplePool::Collect(PoolType::Lock);
    EXPECT_TRUE(lock->gameObject()->activeSelf());
}

TEST_F(PoolsTest, ReleaseDestroysTheWaitingObjectsAndThePoolGoesOn) {
    Piece* tmpl = MakeTemplate(PoolType::Screw, "screw");
    engine::Transform* root = MakeRoot("holder");
    SimplePool::Preload(tmpl, 4, root, true);
    GameUnit* out = SimplePool::Spawn(tmpl);
    std::vector<engine::Ref<engine::GameObject>> waiting;
    // Gathers the children that still wait. The piece handed out is also under the root, so it has
    // to be left out, which leaves 3 of 4.
    for (int i = 0; i < root->childCount(); ++i)
        if (root->GetChild(i)->gameObject() != out->gameObject()) waiting.emplace_back(root->GetChild(i)->gameObject());
    ASSERT_EQ(waiting.size(), 3u);

    // Only waiting pieces are destroyed. The one handed out stays under the root and remains in
    // the pool's count.
    SimplePool::ReleaseAll();
    Frames(1);
    for (auto& go : waiting) EXPECT_FALSE(go) << "a released piece left its object behind";
    EXPECT_EQ(root->childCount(), 1);
    EXPECT_EQ(SimplePool::GetPool(PoolType::Screw)->Count(), 1);

    SimplePool::Despawn(out);
    // The returned piece comes first, then the empty queue makes a copy, which shows that the pool
    // kept its template.
    EXPECT_EQ(SimplePool::Spawn(tmpl), out);
    EXPECT_NE(SimplePool::Spawn(tmpl), nullptr);
}

TEST_F(PoolsTest, SceneChangeDropsDestroyedPiecesAndKeepsKeptOnes) {
    // Screws: holder and template kept across scenes; locks: everything in the scene, as the board does.
    struct Scene1 {
        // Held as Ref so the test can ask after the scene change which of these objects are still
        // alive.
        engine::Ref<GameUnit> keptOut, sceneParented, lockTemplate;
    } first;
    engine::Ref<engine::Transform> keptRoot;
    engine::Ref<GameUnit> screwTemplate;
    // The function runs when the scene is loaded. It captures locals by reference, so these scenes
    // may only be loaded while the test is running.
    engine::SceneManager::Register(1, "First", [&] {
        keptRoot = MakeRoot("screws", true);
        auto* holder = engine::GameObject::Create("templates");
        // The template is a child of this holder and survives the scene change with it.
        engine::DontDestroyOnLoad(holder);
        screwTemplate = MakeTemplate(PoolType::Screw, "screw", holder->transform());
        // Of these three, one is handed out under the kept root, one goes under the scene's board
        // and one keeps waiting.
        SimplePool::Preload(screwTemplate.get(), 3, keptRoot.get(), true);
        first.keptOut = SimplePool::Spawn(screwTemplate.get(), engine::Vector3(1, 1, 0), engine::Quaternion::identity());
        auto* board = engine::GameObject::Create("board");
        first.sceneParented = SimplePool::Spawn<Piece>(screwTemplate.get(), board->transform());
        first.lockTemplate = MakeTemplate(PoolType::Lock, "lock");
        SimplePool::Preload(first.lockTemplate.get(), 2, MakeRoot("locks"), true);
        SimplePool::Spawn<Piece>(PoolType::Lock);
    });
    engine::Ref<engine::Transform> secondLocks;
    // Lets one registered scene play two parts: the first load prepares no locks, the second
    // preloads them again.
    bool preloadInSecond = false;
    engine::SceneManager::Register(2, "Second", [&] {
        if (!preloadInSecond) return;
        secondLocks = MakeRoot("locks");
        SimplePool::Preload(MakeTemplate(PoolType::Lock, "lock"), 2, secondLocks.get(), true);
    });

    engine::SceneManager::LoadScene(1);
    Frames(1);
    engine::SceneManager::LoadScene(2);
    Frames(1);
    ASSERT_TRUE(first.keptOut);
    EXPECT_FALSE(first.sceneParented);
    EXPECT_FALSE(first.lockTemplate);

    // screws: the piece under the scene's board is gone, the kept one is still handed out
    EXPECT_EQ(SimplePool::GetAllUnitIsActive(PoolType::Screw), std::vector<GameUnit*>{first.keptOut.get()});
    // Three pieces less the one destroyed with the board: one handed out and one waiting.
    EXPECT_EQ(SimplePool::GetPool(PoolType::Screw)->Count(), 2);
    SimplePool::Collect(PoolType::Screw);
    EXPECT_EQ(Waiting(PoolType::Screw), 2);
    // The first two calls use up the waiting pieces and the third needs a copy, so it also shows
    // that the kept template still works.
    for (int i = 0; i < 3; ++i) EXPECT_NE(SimplePool::Spawn<Piece>(PoolType::Screw), nullptr);

    // locks without a new template: nothing to copy, said so, no crash
    LogCapture log;
    // The lock template was destroyed with its scene and so were its copies, so there is neither a
    // waiting piece nor anything to copy.
    EXPECT_EQ(SimplePool::Spawn<Piece>(PoolType::Lock), nullptr);
    EXPECT_GE(log.Count("Pool: no template for pool type 10"), 1);

    // the next scene's preload gives the pool its new template and holder
    preloadInSecond = true;
    engine::SceneManager::LoadScene(2);
    Frames(1);
    // The pool outlived the scene, but its lost pieces must not count towards the amount, so the
    // preload makes two new copies.
    EXPECT_EQ(SimplePool::GetPool(PoolType::Lock)->Count(), 2);
    EXPECT_EQ(secondLocks->childCount(), 2);
    Piece* lock = SimplePool::Spawn<Piece>(PoolType::Lock);
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->transform()->parent(), secondLocks.get());
}

TEST_F(PoolsTest, KindsWithoutRegistrationComeFromThePoolResources) {
    int builds = 0;
    // The function receives a holder and returns a template built under it. The counter shows how
    // often it was called.
    SimplePool::AddResource([&builds](engine::Transform* holder) {
        ++builds;
        return MakeTemplate(PoolType::AdsHole, "AdsHole", holder);
    });
    engine::SceneManager::Register(1, "Any", [] {});
    Piece* badge = SimplePool::Spawn<Piece>(PoolType::AdsHole, engine::Vector3(2, 0, 0), engine::Quaternion::identity());
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(badge->transform()->parent()->name(), "AdsHole");  // a pool made on demand, under "Pool"
    EXPECT_EQ(badge->transform()->parent()->parent()->name(), "Pool");

    engine::SceneManager::LoadScene(1);
    Frames(1);
    // The pool still has a template after the scene change, so it can serve this kind without
    // building one again.
    EXPECT_NE(SimplePool::Spawn<Piece>(PoolType::AdsHole), nullptr);
    EXPECT_EQ(builds, 1);  // the resources outlive the scene
}

TEST_F(PoolsTest, PoolControlerPreparesItsPoolsEachTimeItIsEnabled) {
    Piece* tmpl = MakeTemplate(PoolType::Screw, "screw");
    auto* go = engine::GameObject::Create("PoolControler");
    // Kept inactive while the pool list is filled, because the component prepares its pools at the
    // moment it is enabled.
    go->SetActive(false);
    auto* controler = go->AddComponent<PoolControler>();
    engine::Transform* root = MakeRoot("screws");
    controler->Pool.emplace_back(root, tmpl, 4, true);
    go->SetActive(true);
    EXPECT_EQ(Waiting(PoolType::Screw), 4);
    // Enabling the component also makes its object the root of SimplePool.
    EXPECT_EQ(SimplePool::Root(), go->transform());

    // Leaves 3 waiting, so enabling again has to add exactly one copy. With the piece still handed
    // out that makes 4 + 1 = 5 live pieces.
    SimplePool::Spawn(tmpl);
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(Waiting(PoolType::Screw), 4);  // topped up, not replaced
    EXPECT_EQ(LivePieces(PoolType::Screw, tmpl), 5);
}
