// The display server's lock states on X11, through the XKB extension on the
// connection Qt's X11 platform already has. The indicator names are read
// once per connection (a keymap rarely changes them); the state is asked for
// at every call.
#include <xcb/xcb.h>
// xkb.h names a member "explicit", a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <QGuiApplication>
#include <cstdlib>
#include <memory>

#include "platform/lock_keys.h"

namespace quorvix::platform {
namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

std::string AtomName(xcb_connection_t* connection, xcb_atom_t atom) {
  Reply<xcb_get_atom_name_reply_t> reply(
      xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr),
      &std::free);
  if (!reply) return {};
  return std::string(xcb_get_atom_name_name(reply.get()),
                     static_cast<size_t>(xcb_get_atom_name_name_length(reply.get())));
}

// Indicator i's name at index i; empty when the server gives none.
std::vector<std::string> IndicatorNames(xcb_connection_t* connection) {
  std::vector<std::string> names;
  Reply<xcb_xkb_get_names_reply_t> reply(
      xcb_xkb_get_names_reply(connection,
                              xcb_xkb_get_names(connection, XCB_XKB_ID_USE_CORE_KBD,
                                                XCB_XKB_NAME_DETAIL_INDICATOR_NAMES),
                              nullptr),
      &std::free);
  if (!reply) return names;
  xcb_xkb_get_names_value_list_t list{};
  xcb_xkb_get_names_value_list_unpack(xcb_xkb_get_names_value_list(reply.get()), reply->nTypes,
                                      reply->indicators, reply->virtualMods, reply->groupNames,
                                      reply->nKeys, reply->nKeyAliases, reply->nRadioGroups,
                                      reply->which, &list);
  if (list.indicatorNames == nullptr) return names;
  names.resize(32);
  int next = 0;
  for (int i = 0; i < 32; ++i) {
    if ((reply->indicators >> i & 1u) == 0) continue;
    names[static_cast<size_t>(i)] = AtomName(connection, list.indicatorNames[next++]);
  }
  return names;
}

}  // namespace

std::optional<bool> DisplayLockKeyState(LockKey key) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (connection == nullptr) return std::nullopt;

  static xcb_connection_t* namesOf = nullptr;
  static std::vector<std::string> names;
  if (namesOf != connection) {
    Reply<xcb_xkb_use_extension_reply_t> use(
        xcb_xkb_use_extension_reply(connection, xcb_xkb_use_extension(connection, 1, 0), nullptr),
        &std::free);
    if (!use || !use->supported) return std::nullopt;
    names = IndicatorNames(connection);
    namesOf = connection;
  }
  Reply<xcb_xkb_get_indicator_state_reply_t> state(
      xcb_xkb_get_indicator_state_reply(
          connection, xcb_xkb_get_indicator_state(connection, XCB_XKB_ID_USE_CORE_KBD), nullptr),
      &std::free);
  if (!state) return std::nullopt;
  return IndicatorLockState(key, names, state->state);
}

}  // namespace quorvix::platform
