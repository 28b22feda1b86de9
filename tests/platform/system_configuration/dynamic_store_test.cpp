// The store's own logic over groups whose system is played by the test: when it reads,
// what it reports, values set by hand, and watches that come and go while it reports.
#include "platform/system_configuration/dynamic_store.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../support/script_values.h"

namespace quorvik::platform::system_configuration {
namespace {

using quorvik::testing::record;
using quorvik::testing::text;
using Keys = std::vector<std::string>;

// One group's part of the system, as the test sets it: its values, whether reading it
// fails, and the change announcements it sends.
struct PlayedSystem {
    KeyValues values;
    bool readFails = false;
    int reads = 0;
    std::vector<std::string> events;  // "watch" and "read", in the order they happened
    std::function<void()> announce;   // set once the store watches

    struct Source : ChangeSource {
        explicit Source(PlayedSystem& played) : system(played) {}
        ~Source() override { system.announce = nullptr; }
        PlayedSystem& system;
    };

    KeyGroup group(std::string name, std::string prefix) {
        return {
            .name = std::move(name),
            .owns = [prefix](std::string_view key) { return key.starts_with(prefix); },
            .read = [this]() -> Result<KeyValues> {
                ++reads;
                events.push_back("read");
                if (readFails) return fail("no such thing");
                return values;
            },
            .watchChanges =
                [this](std::function<void()> changed) {
                    events.push_back("watch");
                    announce = std::move(changed);
                    ChangeSources sources;
                    sources.push_back(std::make_unique<Source>(*this));
                    return sources;
                },
        };
    }
};

class DynamicStoreTest : public ::testing::Test {
  protected:
    DynamicStoreTest() {
        network_.values = {{"Net:/A", text("a")}, {"Net:/B", text("b")}};
        host_.values = {{"Host:/Name", record({{"HostName", text("vm")}})}};
        std::vector<KeyGroup> groups;
        groups.push_back(network_.group("network", "Net:/"));
        groups.push_back(host_.group("host", "Host:/"));
        store_ = std::make_unique<DynamicStore>(
            std::move(groups), [this](std::string_view line) { logged_.emplace_back(line); });
    }

    // A watch that records what it hears as "key key ...".
    DynamicStore::Watch recordingWatch(const Keys& keys) {
        return store_->watch(keys, [this](const Keys& changed) {
            std::string line;
            for (const std::string& key : changed)
                line += (line.empty() ? "" : " ") + key;
            heard_.push_back(line);
        });
    }

    PlayedSystem network_, host_;
    std::vector<std::string> logged_;
    std::unique_ptr<DynamicStore> store_;
    std::vector<std::string> heard_;
};

TEST_F(DynamicStoreTest, NothingIsReadOrWatchedBeforeTheFirstUse) {
    EXPECT_EQ(network_.reads, 0);
    EXPECT_FALSE(network_.announce);
    EXPECT_EQ(store_->value("Net:/A"), text("a"));
    // Watching comes first, so that a change while reading is not lost.
    EXPECT_EQ(network_.events, (Keys{"watch", "read"}));
    EXPECT_EQ(store_->value("Net:/B"), text("b"));
    EXPECT_EQ(store_->value("Net:/None"), std::nullopt);
    EXPECT_EQ(network_.reads, 1);
}

TEST_F(DynamicStoreTest, AChangeReportsTheWatchedKeysWhoseValuesDiffer) {
    DynamicStore::Watch watch = recordingWatch({"Net:/A", "Net:/B", "Net:/C", "Host:/Name"});
    DynamicStore::Watch exact = recordingWatch({"Net:"});  // exact keys, no prefixes
    network_.values = {{"Net:/B", text("b")}, {"Net:/C", text("c")}, {"Net:/D", text("d")}};
    network_.announce();
    // A went, C came; B is as it was, D is not watched, and the host group was not read.
    EXPECT_EQ(heard_, (Keys{"Net:/A Net:/C"}));
    EXPECT_EQ(store_->value("Net:/A"), std::nullopt);
    EXPECT_EQ(store_->value("Net:/C"), text("c"));
    EXPECT_EQ(host_.reads, 1);

    // An announcement that changed nothing reports nothing.
    heard_.clear();
    network_.announce();
    EXPECT_TRUE(heard_.empty());
    // A record is compared by what it holds.
    host_.values = {{"Host:/Name", record({{"HostName", text("vm")}})}};
    host_.announce();
    EXPECT_TRUE(heard_.empty());
    host_.values = {{"Host:/Name", record({{"HostName", text("box")}})}};
    host_.announce();
    EXPECT_EQ(heard_, (Keys{"Host:/Name"}));
}

TEST_F(DynamicStoreTest, AFailedReadKeepsTheValuesAndSaysWhy) {
    DynamicStore::Watch watch = recordingWatch({"Net:/A"});
    network_.readFails = true;
    network_.values.clear();
    network_.announce();
    EXPECT_TRUE(heard_.empty());
    EXPECT_EQ(store_->value("Net:/A"), text("a"));
    EXPECT_EQ(logged_, (Keys{"the network keys cannot be read again: no such thing"}));
}

TEST_F(DynamicStoreTest, AGroupThatCannotBeReadAtFirstHasNoValuesUntilItCan) {
    network_.readFails = true;
    DynamicStore::Watch watch = recordingWatch({"Net:/A"});
    EXPECT_EQ(store_->value("Net:/A"), std::nullopt);
    EXPECT_EQ(store_->value("Host:/Name"), record({{"HostName", text("vm")}}));
    EXPECT_EQ(logged_, (Keys{"the network keys cannot be read: no such thing"}));
    network_.readFails = false;
    network_.announce();
    EXPECT_EQ(heard_, (Keys{"Net:/A"}));
}

TEST_F(DynamicStoreTest, ValuesSetByHandAreReportedAsChangesOfTheSystem) {
    DynamicStore::Watch watch = recordingWatch({"Net:/A", "Other:/X"});
    store_->setByHand("Net:/A", text("by hand"));
    store_->setByHand("Net:/A", text("by hand"));  // the same again: no change
    store_->setByHand("Other:/X", text("x"));      // a key no group has
    store_->setByHand("Net:/Unwatched", text("u"));
    EXPECT_EQ(heard_, (Keys{"Net:/A", "Other:/X"}));
    EXPECT_EQ(store_->value("Net:/A"), text("by hand"));
    EXPECT_EQ(store_->value("Net:/Unwatched"), text("u"));

    // The system's next change of the group stands: the hand-set value gives way, and a key
    // the group does not have goes.
    heard_.clear();
    network_.announce();
    EXPECT_EQ(heard_, (Keys{"Net:/A"}));
    EXPECT_EQ(store_->value("Net:/A"), text("a"));
    EXPECT_EQ(store_->value("Net:/Unwatched"), std::nullopt);
    // No group owns Other:/X: it keeps what was set until it is taken away.
    EXPECT_EQ(store_->value("Other:/X"), text("x"));
    heard_.clear();
    store_->setByHand("Other:/X", std::nullopt);
    store_->setByHand("Other:/X", std::nullopt);
    EXPECT_EQ(heard_, (Keys{"Other:/X"}));
    EXPECT_EQ(store_->value("Other:/X"), std::nullopt);
}

TEST_F(DynamicStoreTest, WatchesMayEndWhileTheStoreReports) {
    std::vector<std::string> order;
    DynamicStore::Watch second;
    // The first ends itself and the second, both while the report goes round.
    DynamicStore::Watch first = store_->watch({"Net:/A"}, [&](const Keys&) {
        order.push_back("first");
        first.cancel();
        second.cancel();
    });
    second = store_->watch({"Net:/A"}, [&](const Keys&) { order.push_back("second"); });
    DynamicStore::Watch third = store_->watch({"Net:/A"}, [&](const Keys&) {
        order.push_back("third");
        // A watch made during a report hears the next report.
        second = store_->watch({"Net:/A"}, [&](const Keys&) { order.push_back("new"); });
    });
    store_->setByHand("Net:/A", text("1"));
    EXPECT_EQ(order, (Keys{"first", "third"}));
    order.clear();
    third.cancel();
    store_->setByHand("Net:/A", text("2"));
    EXPECT_EQ(order, (Keys{"new"}));

    // A watch may outlive its store.
    DynamicStore::Watch outliving = recordingWatch({"Net:/A"});
    store_.reset();
    EXPECT_FALSE(network_.announce);  // its sources went with it
    outliving.cancel();
}

}  // namespace
}  // namespace quorvik::platform::system_configuration
