// activeInHierarchy is kept between asks: every switch and every move must still show at once,
// on the object and on everything below it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;

class ActiveStateTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        top = GameObject::Create("top");
        middle = GameObject::Create("middle", top->transform());
        bottom = GameObject::Create("bottom", middle->transform());
        other = GameObject::Create("other");
    }

    // The three levels' answers as "top middle bottom", 1 for active; asking keeps them.
    std::string Chain() const {
        std::string s;
        for (const GameObject* go : {top, middle, bottom}) s += go->activeInHierarchy() ? '1' : '0';
        return s;
    }

    GameObject* top = nullptr;
    GameObject* middle = nullptr;
    GameObject* bottom = nullptr;
    GameObject* other = nullptr;
};

TEST_F(ActiveStateTest, SwitchesShowBelowAtOnce) {
    ASSERT_EQ(Chain(), "111");
    top->SetActive(false);
    EXPECT_EQ(Chain(), "000");
    middle->SetActive(false);
    top->SetActive(true);
    EXPECT_EQ(Chain(), "100");
    middle->SetActive(true);
    EXPECT_EQ(Chain(), "111");
    bottom->SetActive(false);
    EXPECT_EQ(Chain(), "110");
}

TEST_F(ActiveStateTest, MovesShowAtOnce) {
    ASSERT_EQ(Chain(), "111");
    other->SetActive(false);
    middle->transform()->SetParent(other->transform());
    EXPECT_FALSE(middle->activeInHierarchy());
    EXPECT_FALSE(bottom->activeInHierarchy());
    middle->transform()->SetParent(nullptr);
    EXPECT_TRUE(middle->activeInHierarchy());
    EXPECT_TRUE(bottom->activeInHierarchy());

    // Created under an inactive parent, and then the parent switched on.
    GameObject* late = GameObject::Create("late", other->transform());
    EXPECT_FALSE(late->activeInHierarchy());
    other->SetActive(true);
    EXPECT_TRUE(late->activeInHierarchy());
}

TEST_F(ActiveStateTest, ACopyAnswersForItsOwnPlace) {
    ASSERT_EQ(Chain(), "111");
    other->SetActive(false);
    GameObject* copy = Instantiate(*top, other->transform());
    GameObject* copyBottom = copy->transform()->Find("middle/bottom")->gameObject();
    EXPECT_FALSE(copyBottom->activeInHierarchy());
    other->SetActive(true);
    EXPECT_TRUE(copyBottom->activeInHierarchy());
    EXPECT_EQ(Chain(), "111") << "the original is untouched";
}

}  // namespace
