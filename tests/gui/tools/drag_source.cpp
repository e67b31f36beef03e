// A drag source for the drop tests: a window titled "Drag source" that starts an XDND drag of its
// first argument when pressed. Its title says "Accepted" once a target has taken the drag, so a
// test releases the button only when there is a drop to make.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <cstring>

namespace {

int watch_status(void* event, void* window) {
    const XEvent& x = *static_cast<XEvent*>(event);
    static const Atom status = XInternAtom(fl_display, "XdndStatus", False);
    if (x.type == ClientMessage && x.xclient.message_type == status && (x.xclient.data.l[1] & 1)) {
        static_cast<Fl_Window*>(window)->label("Accepted");
    }
    return 0;
}

class Source : public Fl_Box {
  public:
    explicit Source(const char* text) : Fl_Box(0, 0, 120, 120, "drag me"), text_(text) {}
    int handle(int event) override {
        if (event != FL_PUSH) {
            return Fl_Box::handle(event);
        }
        Fl::copy(text_, static_cast<int>(std::strlen(text_)), 0);
        Fl::dnd();
        window()->label("Drag source");
        return 1;
    }

  private:
    const char* text_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    Fl_Window window(800, 600, 120, 120, "Drag source");
    Source source(argv[1]);
    window.end();
    window.show();
    Fl::add_system_handler(watch_status, &window);
    return Fl::run();
}
