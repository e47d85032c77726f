// Command targets: the objects a command is routed through (view, frame,
// application), each with command handlers and update handlers.
//
// An update handler describes how its command looks right now by calling
// the setters of a CommandState; whatever it does not set stays as it was,
// except the enabling: a command whose update handlers do not call Enable
// is enabled exactly when some target in the route has a command handler
// for it.
#pragma once

#include <QString>
#include <functional>
#include <map>
#include <optional>

namespace quorvix::platform {

class CommandState {
 public:
  explicit CommandState(int id) : m_id(id) {}

  int id() const { return m_id; }

  void Enable(bool on = true) { m_enabled = on; }
  // A check mark; clears a radio mark set before on the same state.
  void SetCheck(bool on = true) {
    m_checked = on;
    m_radio = false;
  }
  // A radio mark (a round bullet instead of a check).
  void SetRadio(bool on = true) {
    m_checked = on;
    m_radio = true;
  }
  void SetText(const QString& text) { m_text = text; }
  // Shows or hides the command's menu items and buttons.
  void Show(bool on = true) { m_visible = on; }

  // What the handlers set; nullopt where they set nothing.
  const std::optional<bool>& enabled() const { return m_enabled; }
  const std::optional<bool>& checked() const { return m_checked; }
  bool radio() const { return m_radio; }
  const std::optional<QString>& text() const { return m_text; }
  const std::optional<bool>& visible() const { return m_visible; }

 private:
  int m_id;
  std::optional<bool> m_enabled;
  std::optional<bool> m_checked;
  bool m_radio = false;
  std::optional<QString> m_text;
  std::optional<bool> m_visible;
};

class CommandTarget {
 public:
  virtual ~CommandTarget() = default;

  // Runs this target's handler of `id`. Returns false, doing nothing, when
  // this target has no handler for it (the command goes on down the route).
  virtual bool OnCommand(int id) = 0;

  // True when this target has a command handler for `id`; runs nothing.
  virtual bool HasCommandHandler(int id) const = 0;

  // Runs this target's update handler of `id` on `state`. Returns false,
  // leaving `state` alone, when this target has none.
  virtual bool OnUpdateCommand(int id, CommandState& state) = 0;
};

// A target made of handler functions, registered like entries of a table:
//   map.On(kCmdAbout, [this] { OnAppAbout(); });
//   map.OnUpdate(kCmdTotal, [this](CommandState& s) { if (!m_nSelCount) s.Enable(false); });
class CommandMap : public CommandTarget {
 public:
  // Registering an id again replaces its handler.
  void On(int id, std::function<void()> handler) { m_handlers[id] = std::move(handler); }
  void OnUpdate(int id, std::function<void(CommandState&)> handler) {
    m_updaters[id] = std::move(handler);
  }

  bool OnCommand(int id) override {
    auto it = m_handlers.find(id);
    if (it == m_handlers.end()) return false;
    auto handler = it->second;  // a handler may replace itself while it runs
    handler();
    return true;
  }
  bool HasCommandHandler(int id) const override { return m_handlers.count(id) != 0; }
  bool OnUpdateCommand(int id, CommandState& state) override {
    auto it = m_updaters.find(id);
    if (it == m_updaters.end()) return false;
    auto updater = it->second;
    updater(state);
    return true;
  }

 private:
  std::map<int, std::function<void()>> m_handlers;
  std::map<int, std::function<void(CommandState&)>> m_updaters;
};

}  // namespace quorvix::platform
