// Allocation failures: trov_create reports its own; every other one ends the process with exit
// status 1 (after the message box), and a save cut short hands the caller no partial text.
#include <gtest/gtest.h>
#include <platform/control/message_boxes.h>
#include <platform/window.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "engine_driver.h"

namespace {

// How many more allocations succeed before one fails; negative: all of them. After the one
// failure every allocation succeeds again, as when one large request cannot be met, so that
// what the failure leads to (the message box) can run.
std::atomic<long> allocations_left{-1};

void* allocate(std::size_t size) {
    long left = allocations_left.load();
    while (left >= 0) {
        if (allocations_left.compare_exchange_weak(left, left - 1)) {
            if (left == 0) {
                throw std::bad_alloc();
            }
            break;
        }
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

}  // namespace

// Every allocation of the process, the engine's included, goes through these.
void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
// The sanitizers' runtime has its own nothrow forms, so they are replaced too.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace trov_test {
namespace {

class OutOfMemory : public testing::Test {
  protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    void TearDown() override { allocations_left = -1; }
};

TEST_F(OutOfMemory, CreateReportsItAndStoresNull) {
    Trov_recognizer_impl* r = reinterpret_cast<Trov_recognizer_impl*>(&allocations_left);
    allocations_left = 0;
    const int32_t result = trov_create(&r);
    allocations_left = -1;
    EXPECT_EQ(result, TROV_NO_MEMORY);
    EXPECT_EQ(r, nullptr);
}

// A write callback that must not be reached: it would end the child with another status.
int32_t forbidden_write(void*, const uint8_t*, uint32_t) {
    std::_Exit(7);
}

TEST_F(OutOfMemory, AnyOtherFailureEndsTheProcessWithStatusOne) {
    struct Case {
        const char* name;
        long allocations;  // allowed before the failure
        void (*run)(Trov_recognizer_impl*);
    } cases[] = {
        // The history grows now and then: enough pen-downs reach a growth.
        {"pen_down", 0,
         [](Trov_recognizer_impl* r) {
             for (int i = 0; i < 100; ++i) {
                 trov_pen_down(r);
             }
         }},
        {"pen_move", 0,
         [](Trov_recognizer_impl* r) {
             const int32_t points[] = {1, 1, 200, 1};
             trov_pen_move(r, points, 2);
         }},
        // A stroke without steps gets its one step at pen-up: the pen-up allocates.
        {"pen_up of a tap", -1,
         [](Trov_recognizer_impl* r) {
             trov_pen_up(r);
             trov_pen_down(r);
             allocations_left = 0;
             trov_pen_up(r);
         }},
        {"add_symbol", 0,
         [](Trov_recognizer_impl* r) {
             trov_add_symbol(r, 0, 1000, Symbol_value{0, u'a', 0});
         }},
        {"match", 1,
         [](Trov_recognizer_impl* r) {
             Match_record records[4];
             int32_t count, begin, end;
             trov_match_single_symbol(r, records, 4, &count, &begin, &end);
         }},
        {"save, halfway through its text", 20,
         [](Trov_recognizer_impl* r) { trov_save_recognizer_data(r, forbidden_write, nullptr); }},
        {"load", 2,
         [](Trov_recognizer_impl* r) {
             Read_source source;
             source.bytes = "# a\n0 0 0 0 65 0 1 1 2 3 4 5 1 0 1 0 1 0 1 0 1 0 ";
             trov_load_recognizer_data(r, read_callback, &source);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                // The box is answered and shown on stderr, where the parent reads it.
                platform::control::SetMessageBoxResponder(
                    [](const platform::control::MessageBoxRecord& box) {
                        std::string text(box.text.begin(), box.text.end());
                        std::fprintf(stderr, "box \"%s\" flags %u owner %s\n", text.c_str(),
                                     box.flags, box.owner == nullptr ? "none" : "some");
                        return IDOK;
                    });
                Recognizer r;
                for (int i = 0; i < 30; ++i) {
                    r.learn(static_cast<char16_t>(u'a' + i), line_right(10, 10, 20 + i));
                }
                ASSERT_EQ(trov_pen_down(r.get()), TROV_OK);
                r.move({10, 10});
                r.move({30, 10});
                allocations_left = c.allocations;
                c.run(r.get());
                allocations_left = -1;
                std::_Exit(0);  // not reached
            },
            testing::ExitedWithCode(1), "^box \"out of memory\" flags 0 owner none\n$");
    }
}

}  // namespace
}  // namespace trov_test
