/*
 * Tests the online layer one part at a time: posting to the main thread, worker tasks, fault
 * strings, the services file, stopping a stuck queue, and HTTP over loopback. Results from workers
 * and promises go through the main-thread dispatcher, so none is visible until a frame is stepped,
 * and the tests check both sides of that step. Tests that involve workers therefore alternate
 * stepping with short real-time waits, since frames alone give another thread no time to run.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "engine/online/Http.h"
#include "engine/online/ServicesConfig.h"
#include "engine/online/Task.h"
#include "engine/online/Workers.h"
#include "tests/support/TestRun.h"

namespace {

using engine::online::Await;
using engine::online::FaultOutcome;
using engine::online::FaultPlan;
using engine::online::HttpResponse;
using engine::online::MainThreadDispatcher;
using engine::online::Promise;
using engine::online::ServiceError;
using engine::online::ServicesConfig;
using engine::online::Task;
using engine::online::Unit;
using engine::online::WorkQueue;

class OnlineTest : public testing_support::RunTest {
 protected:
  // Steps frames until the task is complete or about `seconds` of wall time passed.
  template <class T>
  void StepUntil(const Task<T>& t, double seconds) {
    // The deadline only ends the wait and reports nothing, so callers must still assert that the
    // task succeeded or failed.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!t.completed() && std::chrono::steady_clock::now() < end) {
      Step();
      // Frames step much faster than real time, so the pause gives worker threads a chance to
      // finish before the deadline.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
};

// An empty component, used where a post or continuation needs an owner that can be destroyed with
// its object.
class Owner : public engine::Behaviour {};

TEST_F(OnlineTest, DispatcherDeliversOnTheMainThreadInOrderAndDropsWhatAGoneOwnerWanted) {
  const auto mainId = std::this_thread::get_id();
  std::vector<int> got;
  bool offMain = false;
  auto* keep = engine::GameObject::Create("Keep")->AddComponent<Owner>();
  auto* gone = engine::GameObject::Create("Gone")->AddComponent<Owner>();
  // Each closure copies n, because the parameter is gone once record returns; got and offMain are
  // shared by reference.
  auto record = [&](int n) {
    return [&, n] {
      if (std::this_thread::get_id() != mainId) offMain = true;
      got.push_back(n);
    };
  };
  // Never inside the posting call, from the main thread or a worker.
  MainThreadDispatcher::Post(record(1));
  // Joining at once fixes the posting order as 1, 2, 99, 3, so the delivery order below can be
  // compared exactly.
  std::thread([&] {
    MainThreadDispatcher::Post(record(2));
    MainThreadDispatcher::Post(gone, record(99));
    MainThreadDispatcher::Post(keep, record(3));
  }).join();
  auto token = std::make_shared<int>(0);
  MainThreadDispatcher::Post(std::weak_ptr<const void>(token), record(4));
  // The only shared_ptr is a temporary that dies with this statement, so the weak owner has
  // expired before the drain and 98 is dropped. The token above lives to the end of the test, so 4
  // arrives.
  MainThreadDispatcher::Post(std::weak_ptr<const void>(std::make_shared<int>(0)), record(98));
  EXPECT_TRUE(got.empty());
  // Destroyed after its post but before the drain, so 99 is dropped only if the owner is checked
  // at delivery rather than when posting.
  engine::DestroyImmediate(gone->gameObject());
  Step();
  EXPECT_EQ(got, (std::vector<int>{1, 2, 3, 4}));
  got.clear();
  // Work posted while draining waits for the next frame.
  MainThreadDispatcher::Post([&] { MainThreadDispatcher::Post(record(6)); got.push_back(5); });
  Step();
  EXPECT_EQ(got, (std::vector<int>{5}));
  Step();
  EXPECT_EQ(got, (std::vector<int>{5, 6}));
  EXPECT_FALSE(offMain);
}

TEST_F(OnlineTest, TasksFromAWorkerCompleteAtADrainAndRoutinesAwaitThem) {
  WorkQueue queue("test");
  Task<int> ok = queue.Run<int>([] { return 41 + 1; });
  // The return type is spelled out because a body that only throws would deduce void.
  Task<int> bad = queue.Run<int>([]() -> int { throw std::runtime_error("disk full"); });
  // Only the second job is waited for; the first was queued ahead of it and must be complete by
  // then.
  StepUntil(bad, 5.0);
  ASSERT_TRUE(ok.succeeded());
  EXPECT_EQ(ok.value(), 42);
  ASSERT_TRUE(bad.failed());
  EXPECT_EQ(bad.error().message, "disk full");
  EXPECT_NE(bad.error().FullText().find(": disk full"), std::string::npos);

  // A promise resolved in the posting frame is seen at the next drain, and an awaiting routine
  // resumes in that frame with the value, or with the error thrown.
  auto* host = engine::GameObject::Create("Host")->AddComponent<Owner>();
  Promise<int> p1;
  Promise<Unit> p2;
  std::vector<std::string> seen;
  // Everything comes in as parameters, which are copied into the coroutine frame. Captures would
  // stay in the lambda object, which the frame does not keep alive.
  auto body = [](Task<int> a, Task<Unit> b, std::vector<std::string>* out) -> engine::Routine {
    const int v = co_await Await(a);
    out->push_back("value " + std::to_string(v));
    try {
      co_await Await(b);
    } catch (const engine::online::ServiceException& e) {
      out->push_back("error " + e.error().message);
    }
  };
  host->StartCoroutine(body(p1.task(), p2.task(), &seen));
  p1.Resolve(7);
  // Resolving only schedules the completion; the task still reads as pending until the next step
  // drains it.
  EXPECT_FALSE(p1.task().completed());
  Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"value 7"}));
  p2.Reject(ServiceError{"AuthError", "denied", {}});
  Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"value 7", "error denied"}));
  EXPECT_EQ(p2.task().error().FullText(), "AuthError: denied");

  // A continuation for an owner that is gone by delivery is dropped.
  auto* owner = engine::GameObject::Create("Owner")->AddComponent<Owner>();
  Promise<int> p3;
  int called = 0;
  p3.task().Then(owner, [&](const Task<int>&) { ++called; });
  p3.task().Then(nullptr, [&](const Task<int>& t) { called += t.value(); });
  // Destroyed and stepped before the promise resolves, so the owner is gone when delivery comes.
  engine::Destroy(owner->gameObject());
  Step();
  p3.Resolve(10);
  Step();
  // The owned continuation would add 1 and the ownerless one adds the value 10, so 10 shows that
  // only the second ran, where 11 would mean both did.
  EXPECT_EQ(called, 10);
}

TEST(FaultPlan, ParsesAssignmentsWithClearErrors) {
  FaultPlan plan;
  // The first list holds whole keys, the second prefixes. A prefix needs something after it, so
  // 'rc.value.' alone is refused below.
  plan.AllowKeys({"probe", "signin"}, {"rc.value."});
  struct Row {
    std::string input, error;
  } rows[] = {
      {"probe=error:Cannot resolve host", ""},
      {"signin=hang", ""},
      {"rc.value.latest_app_version=99.0.0", ""},
      {"probe", "A fault is written key=value, not 'probe'"},
      {"=ok", "A fault needs a key before '='"},
      {"rc.value.=x", "Unknown fault key 'rc.value.'"},
      {"bogus=ok", "Unknown fault key 'bogus'"},
      {"pro be=ok", "The fault key 'pro be' may hold only letters, digits, '.', '_' and '-'"},
      {"probe=delay:-1", "The fault 'probe' needs a delay in seconds (delay:<s>, 0 or more)"},
      {"probe=delay:abc", "The fault 'probe' needs a delay in seconds (delay:<s>, 0 or more)"},
  };
  // An empty error means the fault was accepted. All rows go into the same plan, and the checks
  // after the loop rely on what they leave there.
  for (const auto& r : rows) EXPECT_EQ(plan.Add(r.input), r.error) << r.input;
  // The later rows with a bad delay were refused, so they did not replace the value from the first
  // row.
  EXPECT_EQ(plan.Get("probe"), "error:Cannot resolve host");
  EXPECT_EQ(plan.Outcome("signin").kind, FaultOutcome::Kind::Hang);
  EXPECT_EQ(plan.Outcome("absent").kind, FaultOutcome::Kind::Ok);
  // Entries are split at ';' with the space after it ignored, and each replaces the earlier value
  // of its key: probe goes from error to a 0.5 s delay.
  EXPECT_EQ(plan.AddList("probe=delay:0.5; signin=nouser"), "");
  EXPECT_EQ(plan.Outcome("probe").kind, FaultOutcome::Kind::Delay);
  EXPECT_DOUBLE_EQ(plan.Outcome("probe").seconds, 0.5);
  // A word that names no known outcome, here nouser, is kept as a plain value instead of being an
  // error.
  EXPECT_EQ(plan.Outcome("signin").kind, FaultOutcome::Kind::Value);
  const FaultOutcome f = FaultPlan::ParseOutcome("fail:");
  EXPECT_EQ(f.kind, FaultOutcome::Kind::Fail);
  EXPECT_EQ(f.message, "");
  // Only the first colon separates kind from message, so later colons stay in the text.
  EXPECT_EQ(FaultPlan::ParseOutcome("throw:x:y").message, "x:y");
}

TEST_F(OnlineTest, ServicesFileMergesOverTheLocalDefaults) {
  ServicesConfig config;
  EXPECT_EQ(config.backendMode(), "local");
  EXPECT_EQ(config.probeTimeoutSeconds(), 15);
  const auto file = TempDir() / "services.json";
  {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is loaded.
    std::ofstream(file) << R"({"probe": {"url": "https://example.test/healthz"},
                               "ads": {"mode": "fake"}, "faults": {"probe": "hang"}})";
  }
  EXPECT_TRUE(config.LoadFile(file.string()));
  EXPECT_EQ(config.probeUrl(), "https://example.test/healthz");
  EXPECT_EQ(config.probeTimeoutSeconds(), 15);  // the rest of the section stays
  EXPECT_EQ(config.String("ads.mode", ""), "fake");
  EXPECT_EQ(config.faults().Get("probe"), "hang");

  { std::ofstream(file) << "{ not json"; }
  EXPECT_FALSE(config.LoadFile(file.string()));
  EXPECT_TRUE(log->Has(engine::LogType::Error, "The services configuration " + file.string() +
                                                   " is not valid JSON; using the defaults."));
  // A missing file counts as success, unlike a malformed one, and leaves the values merged earlier
  // in place.
  EXPECT_TRUE(config.LoadFile((TempDir() / "absent.json").string()));
  EXPECT_EQ(config.probeUrl(), "https://example.test/healthz");
}

TEST_F(OnlineTest, StoppingAQueueNeverWaitsLongForAStuckJob) {
  std::atomic<bool> release{false};
  auto queue = std::make_unique<WorkQueue>("stuck", 0.2);
  Task<int> stuck = queue->Run<int>([&] {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return 1;
  });
  Task<int> queued = queue->Run<int>([] { return 2; });
  // Gives the worker time to pick up the first job, so the queue is destroyed while that job is
  // running and the second is still waiting.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const auto before = std::chrono::steady_clock::now();
  queue.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
  EXPECT_TRUE(log->Has(engine::LogType::Warning, "The worker 'stuck' did not stop within 0.2 s; leaving it behind."));
  // The job left behind still reads this local flag by reference, so it must be released and given
  // time to end before the test returns.
  release = true;
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  Step(2);
  // Neither the job that never started nor the one left behind reports anything.
  EXPECT_FALSE(queued.completed());
  EXPECT_FALSE(stuck.completed());
}

// The real libcurl client against a server on the loopback interface.
TEST_F(OnlineTest, CurlClientReportsAnswersErrorsAndTimeOuts) {
  httplib::Server server;
  std::atomic<bool> release{false};
  server.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("fine", "text/plain"); });
  server.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
  server.Get("/never", [&](const httplib::Request&, httplib::Response& res) {
    // Holds the answer for up to 500 x 10 ms = 5 s, well past the 1 s limit of the slow request,
    // unless the flag ends it sooner.
    for (int i = 0; i < 500 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    res.set_content("late", "text/plain");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread serving([&] { server.listen_after_bind(); });
  // A failed ASSERT returns from the test early, and destroying a thread that was not joined would
  // terminate the process. Declared after the things it refers to, this guard is destroyed before
  // them. It frees waiting handlers first, then stops the server, then joins.
  struct StopServer {
    httplib::Server& s;
    std::atomic<bool>& r;
    std::thread& t;
    ~StopServer() {
      r = true;
      s.stop();
      t.join();
    }
  } stopAtEnd{server, release, serving};
  // A port that was just free and has nobody listening.
  int closedPort = 0;
  {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // The port is still zero here, which asks the system to choose a free one; getsockname then
    // reads back which it was.
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    closedPort = ntohs(addr.sin_port);
    close(fd);
  }
  const std::string base = "http://127.0.0.1:" + std::to_string(port);

  auto client = engine::online::MakeCurlHttpClient();
  Task<HttpResponse> ok = client->Get(base + "/ok", 5);
  Task<HttpResponse> missing = client->Get(base + "/missing", 5);
  Task<HttpResponse> closed = client->Get("http://127.0.0.1:" + std::to_string(closedPort) + "/", 5);
  Task<HttpResponse> slow = client->Get(base + "/never", 1);
  EXPECT_FALSE(ok.completed());
  // The slowest request is waited for first; the frames stepped here deliver the others too, so
  // the waits after it are normally short.
  StepUntil(slow, 4.0);
  StepUntil(ok, 2.0);
  StepUntil(missing, 2.0);
  StepUntil(closed, 2.0);
  ASSERT_TRUE(ok.succeeded());
  EXPECT_EQ(ok.value().status, 200);
  EXPECT_EQ(ok.value().body, "fine");
  ASSERT_TRUE(missing.failed());
  EXPECT_EQ(missing.error().message, "HTTP 404");
  ASSERT_TRUE(closed.failed());
  // This text and the time-out one below are libcurl's own descriptions of its result codes,
  // whereas an HTTP error status is reported by number.
  EXPECT_EQ(closed.error().message, "Couldn't connect to server");
  ASSERT_TRUE(slow.failed());
  EXPECT_EQ(slow.error().message, "Timeout was reached");

  // A request with no time-out of its own is cut by the shutdown, promptly.
  Task<HttpResponse> hung = client->Get(base + "/never", 0);
  // Lets the request get under way, so that the shutdown has a transfer to cut.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const auto before = std::chrono::steady_clock::now();
  client->Shutdown(3.0);
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(3));
  // The cancelled task is still completed through the dispatcher, so frames must be stepped after
  // the shutdown.
  StepUntil(hung, 1.0);
  ASSERT_TRUE(hung.failed());
  EXPECT_EQ(hung.error().message, "Request cancelled");
  // A request made after the shutdown fails with the same message instead of staying pending.
  Task<HttpResponse> after = client->Get(base + "/ok", 1);
  Step(2);
  EXPECT_EQ(after.error().message, "Request cancelled");
}

}  // namespace
