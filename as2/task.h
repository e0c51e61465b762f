// Nested evaluation without nested calls.
//
// Evaluating an If, a With, a function body ... evaluates a range of
// records into a statement of its own, and byte code can nest such ranges
// thousands deep. Evaluation steps that nest are therefore coroutines
// (Task): `co_await` of a nested step suspends the outer one and hands the
// nested one to the Scheduler, whose loop resumes whatever is innermost.
// Call depth stays constant however deep the byte code nests; the
// suspended steps live on the heap.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>
#include <vector>

namespace orvex::as2 {

class Scheduler;

// A step of evaluation that may nest others; its result is true on success.
class [[nodiscard]] Task {
 public:
  struct promise_type {
    bool result = false;
    Scheduler* scheduler = nullptr;
    std::exception_ptr exception;

    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_value(bool value) { result = value; }
    void unhandled_exception() { exception = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Task() {
    if (handle_) handle_.destroy();
  }

  // co_await task: runs the task to its end (through the scheduler of the
  // awaiting task) and gives its result.
  bool await_ready() const noexcept { return false; }
  template <class Promise>
  void await_suspend(std::coroutine_handle<Promise> awaiting);
  bool await_resume();

  Handle handle() const { return handle_; }

 private:
  explicit Task(Handle handle) : handle_(handle) {}
  Handle handle_;
};

// Runs a task and every task it awaits, innermost first, in one loop.
class Scheduler {
 public:
  // Runs `task` to its end and returns its result. An exception thrown in
  // any step (only allocation failure is expected) is thrown from here.
  bool run(Task& task);
  void start(Task::Handle nested) { running_.push_back(nested); }

 private:
  std::vector<Task::Handle> running_;  // the innermost last
};

template <class Promise>
void Task::await_suspend(std::coroutine_handle<Promise> awaiting) {
  Scheduler* scheduler = awaiting.promise().scheduler;
  handle_.promise().scheduler = scheduler;
  scheduler->start(handle_);
}

inline bool Task::await_resume() {
  if (handle_.promise().exception) std::rethrow_exception(handle_.promise().exception);
  return handle_.promise().result;
}

inline bool Scheduler::run(Task& task) {
  task.handle().promise().scheduler = this;
  running_.push_back(task.handle());
  while (!running_.empty()) {
    Task::Handle innermost = running_.back();
    if (innermost.done()) {
      // Its awaiting task (the next one down) resumes and takes the result.
      running_.pop_back();
      if (running_.empty()) break;
      running_.back().resume();
      continue;
    }
    innermost.resume();
  }
  return task.await_resume();
}

}  // namespace orvex::as2
