#include "engine/core/FindObjects.h"

#include "tests/support/TestRun.h"

using namespace engine;
using testing_support::RunTest;

namespace {
class Marker : public Behaviour {};
class OtherMarker : public Behaviour {};

// An interface mixed in at different places in two classes, so reaching it from the Component
// part takes a different offset in each (and none in a third).
struct Listener {
  virtual ~Listener() = default;
  int heard = 0;
};
class ListensFirst : public Listener, public Behaviour {};
class ListensLater : public Behaviour, public Listener {
 public:
  double padding[3] = {};
};

class FindObjectsTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    SceneManager::CreateScene("Test");
  }
};
}  // namespace

// The lookups remember their answer between changes: each change of structure or hierarchy must
// show at once, inside the same frame.
TEST_F(FindObjectsTest, LookupsFollowEveryChange) {
  EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
  auto* a = GameObject::Create("a");
  auto* ma = a->AddComponent<Marker>();
  EXPECT_EQ(FindObjectOfType<Marker>(), ma);

  auto* holder = GameObject::Create("holder");
  holder->SetActive(false);
  EXPECT_TRUE(a->activeInHierarchy());
  a->transform()->SetParent(holder->transform());
  EXPECT_FALSE(a->activeInHierarchy());
  EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
  EXPECT_EQ(FindObjectOfType<Marker>(true), ma);
  holder->SetActive(true);
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_EQ(FindObjectOfType<Marker>(), ma);

  auto* b = GameObject::Create("b");
  auto* mb = b->AddComponent<Marker>();
  auto* mb2 = b->AddComponent<Marker>();
  b->AddComponent<OtherMarker>();
  EXPECT_EQ(FindObjectsOfType<Marker>(), (std::vector<Marker*>{ma, mb, mb2}));
  EXPECT_EQ(ObjectsWith<Marker>(), (std::vector<Marker*>{ma, mb}));

  Destroy(ma);
  EXPECT_EQ(FindObjectOfType<Marker>(), ma) << "the component goes at the frame's end";
  Step(1);
  EXPECT_EQ(FindObjectOfType<Marker>(), mb);
  Destroy(b);
  EXPECT_EQ(FindObjectOfType<Marker>(), nullptr) << "an object going away is skipped at once";
  Step(1);
  EXPECT_TRUE(ObjectsWith<Marker>().empty());
  EXPECT_TRUE(ObjectsWith<OtherMarker>().empty());
}

TEST_F(FindObjectsTest, ActiveInHierarchyFollowsParentsAtAnyDepth) {
  auto* top = GameObject::Create("top");
  auto* mid = GameObject::Create("mid", top->transform());
  auto* leaf = GameObject::Create("leaf", mid->transform());
  EXPECT_TRUE(leaf->activeInHierarchy());
  top->SetActive(false);
  EXPECT_FALSE(mid->activeInHierarchy());
  EXPECT_FALSE(leaf->activeInHierarchy());
  leaf->transform()->SetParent(nullptr);
  EXPECT_TRUE(leaf->activeInHierarchy());
  EXPECT_FALSE(mid->activeInHierarchy());
  top->SetActive(true);
  mid->SetActive(false);
  EXPECT_TRUE(top->activeInHierarchy());
  EXPECT_FALSE(mid->activeInHierarchy());
  DestroyImmediate(mid);
  EXPECT_TRUE(top->activeInHierarchy());
}

// An object remembers its last answers by type: adding or removing a component must show at once,
// including a "none" remembered before.
TEST_F(FindObjectsTest, GetComponentFollowsTheComponentList) {
  auto* go = GameObject::Create("holder");
  EXPECT_EQ(go->GetComponent<Marker>(), nullptr);
  EXPECT_EQ(go->GetComponent<Behaviour>(), nullptr);
  auto* other = go->AddComponent<OtherMarker>();
  EXPECT_EQ(go->GetComponent<Behaviour>(), other);
  auto* first = go->AddComponent<Marker>();
  auto* second = go->AddComponent<Marker>();
  EXPECT_EQ(go->GetComponent<Marker>(), first);
  DestroyImmediate(first);
  EXPECT_EQ(go->GetComponent<Marker>(), second);
  DestroyImmediate(other);
  EXPECT_EQ(go->GetComponent<Behaviour>(), second);
  DestroyImmediate(second);
  EXPECT_EQ(go->GetComponent<Marker>(), nullptr);
  EXPECT_EQ(go->GetComponent<Behaviour>(), nullptr);
}

TEST_F(FindObjectsTest, ObjectsWithAnyOfSeveralTypesKeepTheirOrder) {
  auto* a = GameObject::Create("a");
  auto* b = GameObject::Create("b");
  auto* c = GameObject::Create("c");
  c->AddComponent<OtherMarker>();
  a->AddComponent<Marker>();
  EXPECT_EQ((ObjectsWithAny<Marker, OtherMarker>()), (std::vector<GameObject*>{a, c}));
  auto* late = b->AddComponent<Marker>();
  EXPECT_EQ((ObjectsWithAny<Marker, OtherMarker>()), (std::vector<GameObject*>{a, b, c}));
  DestroyImmediate(late);
  DestroyImmediate(a);
  EXPECT_EQ((ObjectsWithAny<Marker, OtherMarker>()), (std::vector<GameObject*>{c}));
}

// The way from a component to a type it mixes in is remembered per class: many objects of
// several classes, asked in turns, must each answer with their own part, and a class without it
// with none.
TEST_F(FindObjectsTest, ComponentsAnswerWithTheirOwnPartWhateverTheClassAskedBefore) {
  std::vector<GameObject*> objects;
  for (int i = 0; i < 6; ++i) {
    auto* go = GameObject::Create("o");
    if (i % 3 == 0) go->AddComponent<ListensFirst>();
    if (i % 3 == 1) go->AddComponent<ListensLater>();
    go->AddComponent<Marker>();
    objects.push_back(go);
  }
  for (int round = 0; round < 2; ++round)
    for (size_t i = 0; i < objects.size(); ++i) {
      Listener* l = objects[i]->GetComponent<Listener>();
      if (i % 3 == 0) EXPECT_EQ(l, static_cast<Listener*>(objects[i]->GetComponent<ListensFirst>()));
      if (i % 3 == 1) EXPECT_EQ(l, static_cast<Listener*>(objects[i]->GetComponent<ListensLater>()));
      if (i % 3 == 2) EXPECT_EQ(l, nullptr);
      EXPECT_EQ(objects[i]->GetComponents<Listener>().size(), i % 3 == 2 ? 0u : 1u);
      EXPECT_NE(objects[i]->GetComponent<Marker>(), nullptr);
      if (l) ++l->heard;
    }
  EXPECT_EQ(objects[0]->GetComponent<ListensFirst>()->heard, 2);
  EXPECT_EQ(objects[1]->GetComponent<ListensLater>()->heard, 2);
}

namespace {
// Many classes, some with the interface at the front, some at the back and some without it:
// more than the remembered answers can hold at once, so classes push each other out.
template <int N>
class Numbered : public std::conditional_t<N % 3 == 0, ListensFirst, std::conditional_t<N % 3 == 1, ListensLater, Marker>> {};
template <int... N>
std::vector<Component*> AddNumbered(GameObject* go, std::integer_sequence<int, N...>) {
  return {go->AddComponent<Numbered<N>>()...};
}
}  // namespace

TEST_F(FindObjectsTest, MoreClassesThanRememberedStillAnswerWithTheirOwnPart) {
  std::vector<std::vector<Component*>> held;
  for (int i = 0; i < 2; ++i) held.push_back(AddNumbered(GameObject::Create("many"), std::make_integer_sequence<int, 300>()));
  for (int round = 0; round < 3; ++round)
    for (const auto& components : held)
      for (size_t n = 0; n < components.size(); ++n) {
        Component* c = components[n];
        Listener* expected = n % 3 == 0   ? static_cast<Listener*>(static_cast<ListensFirst*>(static_cast<Behaviour*>(c)))
                             : n % 3 == 1 ? static_cast<Listener*>(static_cast<ListensLater*>(static_cast<Behaviour*>(c)))
                                          : nullptr;
        ASSERT_EQ(detail::ComponentAs<Listener>(c), expected) << n;
        ASSERT_EQ(detail::ComponentAs<Marker>(c) != nullptr, n % 3 == 2) << n;
      }
  // Each object's first listener is its Numbered<0>, whatever was asked before.
  for (const auto& components : held)
    EXPECT_EQ(components[0]->gameObject()->GetComponent<Listener>(),
              static_cast<Listener*>(static_cast<ListensFirst*>(static_cast<Behaviour*>(components[0]))));
}

namespace {
class SubMarker : public Marker {};
class Counts : public Behaviour {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};
}  // namespace

// Lists by type and the frame's hook lists are kept while only components of other kinds come
// and go (a hit's spark made and gone): what is kept must still be what a fresh walk gives, and
// a component of the kind asked, even of a class never seen before, must show at once.
TEST_F(FindObjectsTest, KeptListsStillShowEveryComponentOfTheirKind) {
  auto* a = GameObject::Create("a");
  auto* b = GameObject::Create("b");
  auto* ma = a->AddComponent<Marker>();
  b->AddComponent<OtherMarker>();
  EXPECT_EQ(ObjectsWith<Marker>(), (std::vector<Marker*>{ma}));
  auto* spark = GameObject::Create("spark");
  spark->AddComponent<OtherMarker>();
  EXPECT_EQ(ObjectsWith<Marker>(), (std::vector<Marker*>{ma}));
  auto* mb = b->AddComponent<Marker>();
  EXPECT_EQ(ObjectsWith<Marker>(), (std::vector<Marker*>{ma, mb}));
  a->AddComponent<OtherMarker>();
  auto* sub = spark->AddComponent<SubMarker>();
  EXPECT_EQ(ObjectsWith<Marker>(), (std::vector<Marker*>{ma, mb, sub}));
  DestroyImmediate(sub);
  EXPECT_EQ(ObjectsWith<Marker>(), (std::vector<Marker*>{ma, mb}));
  DestroyImmediate(spark);
  DestroyImmediate(mb);
  EXPECT_EQ(ObjectsWith<Marker>(), (std::vector<Marker*>{ma}));
  EXPECT_EQ(ObjectsWith<Transform>().size(), 2u);

  auto* first = a->AddComponent<Counts>();
  Step();
  GameObject::Create("spark")->AddComponent<OtherMarker>();
  auto* second = GameObject::Create("c")->AddComponent<Counts>();
  Step(2);
  EXPECT_EQ(first->updates, 3);
  EXPECT_EQ(second->updates, 2);
}
