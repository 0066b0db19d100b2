// Starts a program and reports how long it took until a top-level window with
// a given title was mapped on the X display, from the X server's own map
// events rather than by polling.
//
//   map_watch [--cwd DIR] [--log FILE] [--timeout SECONDS] [--shown | --trace SECONDS]
//             TITLE -- PROGRAM [ARGUMENTS...]
//
// Prints "pid <process id>" as soon as the program runs, then
// "mapped_ms <milliseconds>" once the window is mapped (on its own, or in the
// frame a window manager gave it), and exits 0, leaving
// the program running. With --shown it then waits until the screen shows
// the window's contents (a quarter of the pixels it covers no longer black,
// read from 24 rows across it) and prints "shown_ms <milliseconds>", or
// "shown_ms none" after 15 s. With --trace it goes on for that many seconds more,
// printing "map|unmap <ms> <window> "<title>"" for every top-level window,
// to show what else appears (or disappears) around the start, and at the
// end "shape <window> <rectangles> "<title>"" for each window still mapped:
// how many rectangles its bounding shape has (with the shape extension). Exits 1 when the window does not appear within the
// time-out (default 60 s), 2 on wrong use or when the display cannot be
// opened. The program's output goes to FILE (default /dev/null).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#if defined(MAP_WATCH_SHAPE)
#include <X11/extensions/shape.h>
#endif
#include <fcntl.h>
#include <poll.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

double NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

// The window's title: _NET_WM_NAME (UTF-8) when set, else WM_NAME.
std::string TitleOf(Display* display, Window window) {
  static const Atom net_wm_name = XInternAtom(display, "_NET_WM_NAME", False);
  static const Atom utf8_string = XInternAtom(display, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(display, window, net_wm_name, 0, 1024, False, utf8_string, &type, &format, &count, &after,
                         &data) == Success &&
      data != nullptr && type == utf8_string && format == 8) {
    title.assign(reinterpret_cast<char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  if (!title.empty()) return title;
  char* name = nullptr;
  if (XFetchName(display, window, &name) && name != nullptr) {
    title = name;
    XFree(name);
  }
  return title;
}

bool IsMapped(Display* display, Window window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// The rectangles of each still mapped window's bounding shape; a window
// without a shape has one.
void PrintShapes(Display* display, const std::vector<Window>& windows) {
#if defined(MAP_WATCH_SHAPE)
  for (Window window : windows) {
    if (!IsMapped(display, window)) continue;
    int count = 0, ordering = 0;
    XRectangle* rectangles = XShapeGetRectangles(display, window, ShapeBounding, &count, &ordering);
    if (rectangles != nullptr) XFree(rectangles);
    std::printf("shape 0x%lx %d \"%s\"\n", static_cast<unsigned long>(window), count,
                TitleOf(display, window).c_str());
  }
#else
  (void)display;
  (void)windows;
#endif
}

// The part of the window's screen rectangle that is not black, read from
// 24 rows spread over it.
double ShownFraction(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.width <= 0 || attributes.height <= 0) {
    return 0.0;
  }
  const Window root = DefaultRootWindow(display);
  int x = 0, y = 0;
  Window child = None;
  XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
  const int screen_width = DisplayWidth(display, DefaultScreen(display));
  const int screen_height = DisplayHeight(display, DefaultScreen(display));
  const int left = std::max(x, 0), right = std::min(x + attributes.width, screen_width);
  if (right <= left) return 0.0;
  constexpr int kRows = 24;
  long lit = 0, seen = 0;
  for (int row = 0; row < kRows; ++row) {
    const int line = y + (attributes.height * (2 * row + 1)) / (2 * kRows);
    if (line < 0 || line >= screen_height) continue;
    XImage* image = XGetImage(display, root, left, line, static_cast<unsigned>(right - left), 1, AllPlanes, ZPixmap);
    if (image == nullptr) continue;
    for (int column = 0; column < right - left; ++column) {
      ++seen;
      if ((XGetPixel(image, column, 0) & 0xFFFFFF) != 0) ++lit;
    }
    XDestroyImage(image);
  }
  return seen > 0 ? static_cast<double>(lit) / static_cast<double>(seen) : 0.0;
}

// The window with this title: `window` itself or, under a window manager
// that puts each program window into a frame of its own, a window inside it.
Window Titled(Display* display, Window window, const std::string& wanted, int depth = 2) {
  if (TitleOf(display, window) == wanted) return window;
  if (depth == 0) return None;
  Window root = None, parent = None, *children = nullptr;
  unsigned int count = 0;
  Window found = None;
  if (XQueryTree(display, window, &root, &parent, &children, &count)) {
    for (unsigned int i = 0; i < count && found == None; ++i) found = Titled(display, children[i], wanted, depth - 1);
  }
  if (children != nullptr) XFree(children);
  return found;
}

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }  // windows may vanish between event and query

pid_t Start(const std::vector<char*>& command, const char* cwd, const char* log) {
  pid_t child = fork();
  if (child != 0) return child;
  if (cwd != nullptr && chdir(cwd) != 0) _exit(127);
  int in = open("/dev/null", O_RDONLY);
  int out = open(log != nullptr ? log : "/dev/null", O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (in >= 0) dup2(in, 0);
  if (out >= 0) {
    dup2(out, 1);
    dup2(out, 2);
  }
  setpgid(0, 0);  // its own process group, apart from the watcher's terminal
  execvp(command[0], command.data());
  _exit(127);
}

}  // namespace

int main(int argc, char** argv) {
  const char* cwd = nullptr;
  const char* log = nullptr;
  double timeout_s = 60.0;
  double trace_s = 0.0;
  bool shown = false;
  int at = 1;
  for (; at < argc && std::strncmp(argv[at], "--", 2) == 0 && std::strcmp(argv[at], "--") != 0; at += 2) {
    if (std::strcmp(argv[at], "--shown") == 0) {
      shown = true;
      --at;  // takes no value
      continue;
    }
    if (at + 1 >= argc) return 2;
    if (std::strcmp(argv[at], "--cwd") == 0) {
      cwd = argv[at + 1];
    } else if (std::strcmp(argv[at], "--log") == 0) {
      log = argv[at + 1];
    } else if (std::strcmp(argv[at], "--timeout") == 0) {
      timeout_s = std::atof(argv[at + 1]);
    } else if (std::strcmp(argv[at], "--trace") == 0) {
      trace_s = std::atof(argv[at + 1]);
    } else {
      return 2;
    }
  }
  if (at + 2 >= argc || std::strcmp(argv[at + 1], "--") != 0) {
    std::fprintf(stderr,
                 "usage: map_watch [--cwd DIR] [--log FILE] [--timeout S] [--shown | --trace S] TITLE -- PROGRAM...\n");
    return 2;
  }
  const std::string wanted = argv[at];
  std::vector<char*> command(argv + at + 2, argv + argc);
  command.push_back(nullptr);

  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "map_watch: cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreXErrors);
  const Window root = DefaultRootWindow(display);
  // Map events of the root's children, and (on each child) title changes,
  // since a window may be mapped before its title is set.
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const double started = NowMs();
  const pid_t child = Start(command, cwd, log);
  if (child < 0) return 2;
  std::printf("pid %d\n", static_cast<int>(child));
  // The start on the raw monotonic clock, which Wine's debug time stamps
  // (+timestamp) count, so that a trace of the program can be lined up.
  if (trace_s > 0) {
    timespec raw{};
    clock_gettime(CLOCK_MONOTONIC_RAW, &raw);
    std::printf("started_at_ms %.1f\n", static_cast<double>(raw.tv_sec) * 1000.0 + static_cast<double>(raw.tv_nsec) / 1.0e6);
  }
  std::fflush(stdout);

  const Atom wm_name = XA_WM_NAME;
  const Atom net_wm_name = XInternAtom(display, "_NET_WM_NAME", False);
  double deadline = started + timeout_s * 1000.0;
  bool found = false;
  std::vector<Window> mapped_windows;
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  while (NowMs() < deadline) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      Window candidate = None;
      if (event.type == CreateNotify) {
        XSelectInput(display, event.xcreatewindow.window, PropertyChangeMask);
      } else if (event.type == MapNotify) {
        candidate = event.xmap.window;
      } else if (event.type == PropertyNotify &&
                 (event.xproperty.atom == wm_name || event.xproperty.atom == net_wm_name)) {
        candidate = event.xproperty.window;
      }
      if (trace_s > 0 && (event.type == MapNotify || event.type == UnmapNotify)) {
        const Window window = event.type == MapNotify ? event.xmap.window : event.xunmap.window;
        if (event.type == MapNotify) mapped_windows.push_back(window);
        std::printf("%s %.1f 0x%lx \"%s\"\n", event.type == MapNotify ? "map" : "unmap", NowMs() - started,
                    static_cast<unsigned long>(window), TitleOf(display, window).c_str());
      }
      if (!found && candidate != None) candidate = Titled(display, candidate, wanted);
      if (!found && candidate != None && IsMapped(display, candidate)) {
        found = true;
        std::printf("mapped_ms %.1f\n", NowMs() - started);
        std::fflush(stdout);
        if (shown) {
          const double give_up = NowMs() + 15000.0;
          while (ShownFraction(display, candidate) < 0.25) {
            if (NowMs() > give_up) {
              std::printf("shown_ms none\n");
              XCloseDisplay(display);
              return 0;
            }
            usleep(10000);
          }
          std::printf("shown_ms %.1f\n", NowMs() - started);
        }
        if (trace_s <= 0) {
          XCloseDisplay(display);
          return 0;
        }
        deadline = NowMs() + trace_s * 1000.0;
      }
    }
    std::fflush(stdout);
    poll(&connection, 1, 20);
  }
  if (found) {
    std::sort(mapped_windows.begin(), mapped_windows.end());
    mapped_windows.erase(std::unique(mapped_windows.begin(), mapped_windows.end()), mapped_windows.end());
    PrintShapes(display, mapped_windows);
    XCloseDisplay(display);
    return 0;
  }
  std::printf("timeout\n");
  XCloseDisplay(display);
  return 1;
}
