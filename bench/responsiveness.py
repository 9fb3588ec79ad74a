#!/usr/bin/python3
"""How live the Linux program stays while the service takes its time: the real program under Xvfb,
the stand-in answering for api.fanyi.baidu.com in a network namespace (as tests/gui does; needs
root). Prints the AT-SPI round trip idle and during a 2 s slow reply (median and largest), and the
CPU time the program uses during a 3 s wait.

Usage: bench/responsiveness.py build/linux/quorvane
"""
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "tests", "gui"))
import xsession  # noqa: E402
from xsession import Display, Program, wait_until  # noqa: E402
from gi.repository import Atspi  # noqa: E402


def round_trip_ms(control):
    started = time.perf_counter()
    control.get_extents(Atspi.CoordType.SCREEN)  # never cached: one D-Bus call each time
    return (time.perf_counter() - started) * 1000


def cpu_ms(pid):
    """CPU time of every thread of the process so far, from the scheduler's own count."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/schedstat") as stat:
            total += int(stat.read().split()[0])
    return total / 1e6


def send(display, program, button, text):
    display.run("xdotool", "type", "--delay", "10", text)
    program.click(button)
    wait_until(lambda: not program.enabled(button), 5, 0.005)


def main(path):
    with Display(window_manager=True) as display:
        program = Program(display, path)
        try:
            input_box, output, button = program.controls()
            idle = [round_trip_ms(input_box) for _ in range(200)]

            send(display, program, button, "fault:slow=2000 hello")
            during = []
            while not program.enabled(button):
                during.append(round_trip_ms(input_box))
            print(f"AT-SPI round trip idle: median {statistics.median(idle):.2f} ms, largest {max(idle):.2f} ms")
            print(f"AT-SPI round trip during a 2 s slow reply: median {statistics.median(during):.2f} ms, "
                  f"largest {max(during):.2f} ms ({len(during)} round trips)")

            program.click(input_box)
            display.key("ctrl+a", "BackSpace")
            send(display, program, button, "fault:slow=3000 hello")
            before = cpu_ms(program.process.pid)
            time.sleep(2.5)  # inside the 3 s wait, nothing asked of the program
            used = cpu_ms(program.process.pid) - before
            print(f"CPU time of the program during 2.5 s of a 3 s wait: {used:.2f} ms")
            wait_until(lambda: program.enabled(button), 5)
        finally:
            program.close()


if __name__ == "__main__":
    xsession.in_standin_namespace()
    xsession.in_dbus_session()
    main(os.path.abspath(sys.argv[1]))
